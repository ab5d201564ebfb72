# Tests that build archive fixtures straight through libarchive.
set(TH_CUSTOM_TESTS tst_ArchiveReader tst_ArchiveWriter tst_ArchiveOperations tst_ZipTasks)
foreach(test IN LISTS TH_CUSTOM_TESTS)
    if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/${test}.cpp")
        th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/${test}.cpp" LABEL core
            SOURCES "${CMAKE_CURRENT_LIST_DIR}/ArchiveFixture.h"
            LIBRARIES LibArchive::LibArchive)
    endif()
endforeach()

# The link test talks to the real link helper, which the launcher looks for beside itself.
th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/tst_FolderLink.cpp" LABEL core)
add_dependencies(tst_FolderLink quarnlauncher_filelink)
add_custom_command(TARGET tst_FolderLink POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:quarnlauncher_filelink> $<TARGET_FILE_DIR:tst_FolderLink>)
list(APPEND TH_CUSTOM_TESTS tst_FolderLink)
