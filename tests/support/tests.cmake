# The stand-in game's fixture serves the built stand-in jar.
th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/support/tst_StandInGame.cpp" LABEL support NEEDS_JARS)
list(APPEND TH_CUSTOM_TESTS tst_StandInGame)
