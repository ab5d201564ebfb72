# Tests that build archive fixtures straight through libarchive.
set(TH_CUSTOM_TESTS tst_ArchiveReader tst_ArchiveWriter tst_ArchiveOperations tst_ZipTasks)
foreach(test IN LISTS TH_CUSTOM_TESTS)
    if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/${test}.cpp")
        th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/${test}.cpp" LABEL core
            SOURCES "${CMAKE_CURRENT_LIST_DIR}/ArchiveFixture.h"
            LIBRARIES LibArchive::LibArchive)
    endif()
endforeach()
