# The Java page scans its managed runtimes with the real system Java on the check jar.
th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/tst_JavaPage.cpp" LABEL ui NEEDS_JARS)
list(APPEND TH_CUSTOM_TESTS tst_JavaPage)
