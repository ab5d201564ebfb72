# Values the build configuration takes from the build itself: compiler, system and
# source-control state. Kept in one generated header that only the configuration's own
# source includes, so a new commit recompiles one file.
set(TH_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

find_package(Git QUIET)
set(TH_GIT_COMMIT "")
set(TH_GIT_TAG "GIT-NOTFOUND")
set(TH_GIT_REFSPEC "GITDIR-NOTFOUND")
if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse HEAD
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE TH_GIT_COMMIT
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --exact-match
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE TH_GIT_TAG_FOUND
        RESULT_VARIABLE TH_GIT_TAG_RESULT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(TH_GIT_TAG_RESULT EQUAL 0)
        set(TH_GIT_TAG "${TH_GIT_TAG_FOUND}")
    endif()
    execute_process(COMMAND "${GIT_EXECUTABLE}" symbolic-ref -q HEAD
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE TH_GIT_REFSPEC_FOUND
        RESULT_VARIABLE TH_GIT_REF_RESULT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(TH_GIT_REF_RESULT EQUAL 0)
        set(TH_GIT_REFSPEC "${TH_GIT_REFSPEC_FOUND}")
    else()
        set(TH_GIT_REFSPEC "")
    endif()
endif()

string(TIMESTAMP TH_BUILD_DATE "%Y-%m-%d" UTC)
set(TH_COMPILER_NAME "${CMAKE_CXX_COMPILER_ID}")
set(TH_COMPILER_VERSION "${CMAKE_CXX_COMPILER_VERSION}")
set(TH_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}")
set(TH_SYSTEM_VERSION "${CMAKE_SYSTEM_VERSION}")
set(TH_SYSTEM_PROCESSOR "${CMAKE_SYSTEM_PROCESSOR}")

configure_file("${CMAKE_SOURCE_DIR}/cmake/BuildValues.h.in" "${TH_GENERATED_DIR}/BuildValues.h" @ONLY)
