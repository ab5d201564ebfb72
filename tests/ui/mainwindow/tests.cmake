# The main window driven by hand drags an instance for real: the offscreen platform ends every
# drag at once, so that test runs on a virtual X display, as the grid's own test does.
find_program(TH_XVFB_RUN xvfb-run REQUIRED)
th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/tst_MainWindowByHand.cpp" LABEL ui
    RUN_WITH "${TH_XVFB_RUN}" -a
    ENVIRONMENT QT_QPA_PLATFORM=xcb)
list(APPEND TH_CUSTOM_TESTS tst_MainWindowByHand)
