# The Java editors run the real system Java on the launcher's check jar.
foreach(javaTest tst_JavaSettingsWidget tst_JavaWizardWidget)
    th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/${javaTest}.cpp" LABEL ui NEEDS_JARS)
    list(APPEND TH_CUSTOM_TESTS ${javaTest})
endforeach()
