# The console test runs inside the program's application object, which finds the launcher's
# jars from where its binary lives: built beside the program's, like the branded road's test.
th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/ui/instancewindow/tst_InstanceConsole.cpp" LABEL ui NEEDS_JARS)
set_target_properties(tst_InstanceConsole PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/e2e")
list(APPEND TH_CUSTOM_TESTS tst_InstanceConsole)
