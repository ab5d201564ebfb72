# The wizard's Java page checks its runtimes with the launcher's check jar.
foreach(wizardTest tst_SetupWizard tst_LoginWizardPage)
    th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/${wizardTest}.cpp" LABEL ui NEEDS_JARS)
    list(APPEND TH_CUSTOM_TESTS ${wizardTest})
endforeach()
