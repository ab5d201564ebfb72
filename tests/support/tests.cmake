# The stand-in game's fixture serves the built stand-in jar.
th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/support/tst_StandInGame.cpp" LABEL support NEEDS_JARS)
list(APPEND TH_CUSTOM_TESTS tst_StandInGame)

# Not a test: the road's fakes as a program of their own, for walking the branded road by hand
# (scripts/run --fakes starts it and the launcher pointed at it).
add_executable(road-fakes "${CMAKE_CURRENT_SOURCE_DIR}/support/fakes/RoadFakes.cpp")
target_link_libraries(road-fakes PRIVATE testsupport)
target_precompile_headers(road-fakes REUSE_FROM testsupport)
set_target_properties(road-fakes PROPERTIES
    AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    BUILD_RPATH "${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
add_dependencies(road-fakes jars LaunchStandInGame)
