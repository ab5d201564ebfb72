# The fuzz build: clang, and every source of the project (the libraries the fuzz targets link
# included) built with AddressSanitizer and UndefinedBehaviorSanitizer, so that a fault deep in
# a reader is caught where it happens. Undefined behaviour stops the program instead of being
# reported and passed over. The build type is Debug, so assertions (toml++'s among them) stay
# on, with light optimisation so that the fuzzers still run fast. The tests build here too and
# run under the same sanitizers.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TH_FUZZ needs clang's libFuzzer: configure a build folder of its own with "
                        "CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTH_FUZZ=ON")
endif()
set(TH_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(-O1 ${TH_SANITIZERS} -fsanitize=fuzzer-no-link)
add_link_options(${TH_SANITIZERS})
# toml++'s parser, compiled into the TOML reader from its headers in every build, is built with
# the sanitizers too, and toml++'s assertions see inside it.
