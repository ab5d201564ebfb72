# A stand-in for the game, a Java main class that prints what it was given and exits with a
# chosen code, built with javac for the launch tests that run a real JVM.
find_package(Java 17 REQUIRED COMPONENTS Development)
include(UseJava)
set(CMAKE_JAVA_COMPILE_FLAGS --release 8 -Xlint:-options -encoding UTF-8)
file(GLOB_RECURSE TH_STANDIN_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/launch/standin/src/*.java")
add_jar(LaunchStandInGame SOURCES ${TH_STANDIN_SOURCES} OUTPUT_DIR "${CMAKE_BINARY_DIR}/tests/jars" OUTPUT_NAME StandInGame)

# These run the launch jars or the Java checker's jar.
foreach(test tst_LaunchSteps tst_LaunchJars tst_GameLaunch)
    th_add_qtest("${CMAKE_CURRENT_SOURCE_DIR}/launch/${test}.cpp" LABEL launch NEEDS_JARS)
    add_dependencies(${test} LaunchStandInGame)
    target_compile_definitions(${test} PRIVATE TH_STANDIN_JAR="${CMAKE_BINARY_DIR}/tests/jars/StandInGame.jar")
    list(APPEND TH_CUSTOM_TESTS ${test})
endforeach()
