# The skin preview draws with OpenGL. The offscreen platform alone makes no GL context here;
# on a virtual X display Mesa's software renderer gives one, and the offscreen platform then
# renders through it. These tests run there and fail, never skip, without a context.
# xvfb-run and Mesa come from scripts/common.sh.
find_program(TH_XVFB_RUN xvfb-run REQUIRED)
foreach(skinTest tst_SkinPreview tst_SkinManageDialog)
    th_add_qtest("${CMAKE_CURRENT_LIST_DIR}/${skinTest}.cpp" LABEL ui
        RUN_WITH "${TH_XVFB_RUN}" -a
        ENVIRONMENT LIBGL_ALWAYS_SOFTWARE=1)
    target_link_libraries(${skinTest} PRIVATE skinpreview)
    list(APPEND TH_CUSTOM_TESTS ${skinTest})
endforeach()
