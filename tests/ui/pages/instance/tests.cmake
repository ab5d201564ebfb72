# The instance settings page's test launches the stand-in game with the values set on the page.
th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/tst_InstanceSettingsPage.cpp" LABEL ui NEEDS_JARS)
list(APPEND TH_CUSTOM_TESTS tst_InstanceSettingsPage)
