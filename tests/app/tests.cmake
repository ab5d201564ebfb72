# The end-to-end road of the branded window runs inside the program's application object, which
# finds the launcher's jars from where its binary lives: it is built into a folder beside the
# program's, so that the jars folder of the build is where an installed launcher would have it.
th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/app/tst_VarnoPlayRoad.cpp" LABEL app NEEDS_JARS)
set_target_properties(tst_VarnoPlayRoad PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/e2e")
set_tests_properties(tst_VarnoPlayRoad PROPERTIES TIMEOUT 600)
list(APPEND TH_CUSTOM_TESTS tst_VarnoPlayRoad)

# The settings road ends in a launch of the stand-in game from the instance window, with the
# jars found beside the program as above.
th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/app/tst_GlobalSettingsDialog.cpp" LABEL app NEEDS_JARS)
set_target_properties(tst_GlobalSettingsDialog PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/e2e")
list(APPEND TH_CUSTOM_TESTS tst_GlobalSettingsDialog)

# The main window over the program's own host, inside the program's application object.
th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/app/tst_MainWindowInApplication.cpp" LABEL app NEEDS_JARS)
set_target_properties(tst_MainWindowInApplication PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/e2e")
list(APPEND TH_CUSTOM_TESTS tst_MainWindowInApplication)

# The branded launch of a pack that cannot launch now, inside the program's application object.
th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/app/tst_BrandedLaunchWindows.cpp" LABEL app NEEDS_JARS)
set_target_properties(tst_BrandedLaunchWindows PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/e2e")
list(APPEND TH_CUSTOM_TESTS tst_BrandedLaunchWindows)
