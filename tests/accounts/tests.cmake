# Microsoft's sign-in step lives in a library of its own (libmsasignin), which the sign-in flow
# loads when it needs it; the step's own test links it.
th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/tst_MSAStep.cpp" LABEL accounts LIBRARIES msasignin)
list(APPEND TH_CUSTOM_TESTS tst_MSAStep)
