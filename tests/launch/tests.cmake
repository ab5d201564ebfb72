# These run the launch jars, the Java checker's jar or the stand-in game.
foreach(test tst_LaunchSteps tst_LaunchJars tst_GameLaunch tst_AutoInstallJava tst_JavaLaunchStep)
    th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/launch/${test}.cpp" LABEL launch NEEDS_JARS)
    list(APPEND TH_CUSTOM_TESTS ${test})
endforeach()
