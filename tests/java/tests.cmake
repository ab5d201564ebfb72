# The probe and detection tests run the check jar.
foreach(test tst_JavaChecker tst_JavaInstallList)
    th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/java/${test}.cpp" LABEL java NEEDS_JARS)
    list(APPEND TH_CUSTOM_TESTS ${test})
endforeach()
