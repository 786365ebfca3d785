# QBX_FUZZ: the libFuzzer targets of tests/fuzz/ need Clang's libFuzzer
# runtime, and the sanitizers for the coverage hooks of the instrumented
# core. Compilers without libFuzzer (Apple's) build everything else; CI
# insists.
if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND QBX_SANITIZE))
    message(FATAL_ERROR "QBX_FUZZ needs Clang and QBX_SANITIZE")
endif()

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
check_cxx_source_compiles([=[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]=] QBX_HAS_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

if(NOT QBX_HAS_LIBFUZZER)
    if(DEFINED ENV{CI})
        message(FATAL_ERROR "QBX_FUZZ: ${CMAKE_CXX_COMPILER} cannot link -fsanitize=fuzzer (Debian: libclang-rt-dev)")
    endif()
    message(WARNING "QBX_FUZZ: ${CMAKE_CXX_COMPILER} has no libFuzzer; the fuzz targets are left out")
    set(QBX_FUZZ OFF)
endif()
