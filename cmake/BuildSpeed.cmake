# Keeps clean builds quick on small machines: ccache with a base folder (so a fresh clone
# elsewhere hits the same cache entries), sloppiness that lets precompiled headers be cached,
# and a faster linker when one is installed.
find_program(TH_CCACHE ccache)
if(TH_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" "CCACHE_NOHASHDIR=1"
            "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,locale"
            "${TH_CCACHE}")
    message(STATUS "ccache: ${TH_CCACHE}")
endif()

# Precompiled headers must be passed through the preprocessor for ccache to hash them.
if(TH_CCACHE)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=mold" TH_HAVE_MOLD)
if(TH_HAVE_MOLD)
    add_link_options("-fuse-ld=mold")
else()
    check_linker_flag(CXX "-fuse-ld=gold" TH_HAVE_GOLD)
    if(TH_HAVE_GOLD)
        add_link_options("-fuse-ld=gold")
    endif()
endif()

# Debug information is the bulk of compile and link time; line tables are enough.
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    string(REPLACE "-g" "-g1" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()
