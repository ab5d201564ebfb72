# The new-instance pages, one sub-folder per platform, carry a label of their own so that
# `ctest -L newinstance` runs the pages and their models together.
file(GLOB_RECURSE newInstanceTests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp")
foreach(newInstanceTest IN LISTS newInstanceTests)
    get_filename_component(newInstanceTestName "${newInstanceTest}" NAME_WE)
    th_add_qtest("${newInstanceTest}" LABEL newinstance)
    list(APPEND TH_CUSTOM_TESTS ${newInstanceTestName})
endforeach()
