# The grid's drag and drop is a real drag: the offscreen platform ends every drag at once, so
# the grid's test runs on a virtual X display, where a drag runs its own loop as for a player.
find_program(TH_XVFB_RUN xvfb-run REQUIRED)
th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/tst_InstanceView.cpp" LABEL ui
    RUN_WITH "${TH_XVFB_RUN}" -a
    ENVIRONMENT QT_QPA_PLATFORM=xcb)
list(APPEND TH_CUSTOM_TESTS tst_InstanceView)
