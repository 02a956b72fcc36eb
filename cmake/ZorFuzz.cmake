# The fuzz build: every library is instrumented for libFuzzer's coverage and
# built with AddressSanitizer and UndefinedBehaviorSanitizer; any report of
# the latter stops the run as the former's do.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZOR_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++), not ${CMAKE_CXX_COMPILER_ID}")
endif()
set(ZOR_FUZZ_SANITIZERS "-fsanitize=address,undefined" "-fno-sanitize-recover=all" "-fno-omit-frame-pointer")
add_compile_options(-fsanitize=fuzzer-no-link ${ZOR_FUZZ_SANITIZERS} -O1 -g)
add_link_options(${ZOR_FUZZ_SANITIZERS})

# zor_add_fuzzer(name file... LIBS lib...): a libFuzzer target.
function(zor_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE zor_options ${ARG_LIBS} zor_platform_system)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
