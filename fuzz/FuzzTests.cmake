# A short fuzz run as a test of the main build (which itself stays g++):
# fuzz/run-fuzzers builds the fuzz targets with clang in
# <build>/fuzz-smoke and runs each one for MORVANTA_FUZZ_SMOKE_SECONDS on its
# seeds. Registered only when clang++ and its libFuzzer runtime are there.
set(MORVANTA_FUZZ_SMOKE_SECONDS 20 CACHE STRING "Seconds each fuzz target runs in the fuzz_smoke test")

find_program(MORVANTA_CLANGXX NAMES clang++ clang++-14)
set(MORVANTA_LIBFUZZER "")
if(MORVANTA_CLANGXX)
  execute_process(COMMAND ${MORVANTA_CLANGXX} --print-runtime-dir
                  OUTPUT_VARIABLE runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(EXISTS "${runtime_dir}/libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a")
    set(MORVANTA_LIBFUZZER "${runtime_dir}/libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a")
  endif()
endif()

if(MORVANTA_LIBFUZZER)
  add_test(NAME fuzz_smoke
           COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run-fuzzers --build-dir ${CMAKE_BINARY_DIR}/fuzz-smoke
                   --seconds ${MORVANTA_FUZZ_SMOKE_SECONDS})
  # The first run builds the targets with clang (a few minutes on two cores).
  set_tests_properties(fuzz_smoke PROPERTIES TIMEOUT 1200)
else()
  message(STATUS "clang++ with libFuzzer not found: no fuzz_smoke test")
endif()
