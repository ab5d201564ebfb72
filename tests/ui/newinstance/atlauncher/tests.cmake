# The new instance pages run under their own label as well, so `ctest -L newinstance` runs them.
file(GLOB atlTests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/tst_*.cpp")
foreach(atlTest IN LISTS atlTests)
    get_filename_component(atlTestName "${atlTest}" NAME_WE)
    th_add_qtest("${atlTest}" LABEL ui)
    set_property(TEST ${atlTestName} APPEND PROPERTY LABELS newinstance)
    list(APPEND TH_CUSTOM_TESTS ${atlTestName})
endforeach()
