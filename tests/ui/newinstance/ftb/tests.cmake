# The FTB pages of the new instance dialog: current, legacy and the desktop app's instances,
# labelled with the dialog's pages rather than with ui.
get_filename_component(ftbTestsRoot "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
foreach(ftbTest ftb/tst_FtbPage ftb_import/tst_ImportFTBPage)
    th_add_qtest("${ftbTestsRoot}/${ftbTest}.cpp" LABEL newinstance)
    get_filename_component(ftbTestName "${ftbTest}" NAME)
    list(APPEND TH_CUSTOM_TESTS ${ftbTestName})
endforeach()
