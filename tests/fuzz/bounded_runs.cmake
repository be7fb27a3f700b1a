# A short run of each fuzz target (built in KVT_FUZZ_DIR by the fuzz build) as one test,
# "Fuzz.NAME": its seed corpus and a fixed count of further inputs from a fixed seed, at most
# 20 seconds. Any crash, sanitizer report, leak or input that takes over 10 seconds fails it;
# the input is kept in the test folder's fuzz/NAME/.
include(${CMAKE_SOURCE_DIR}/tests/fuzz/targets.cmake)
set(names ${KV_FUZZ_TARGETS})
list(LENGTH names n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  list(GET names ${i} name)
  math(EXPR j "${i} + 1")
  list(GET names ${j} runs)
  add_test(NAME Fuzz.${name}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/run_bounded.sh ${KVT_FUZZ_DIR}/kvfuzz_${name}
            ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name} ${CMAKE_BINARY_DIR}/fuzz/${name} ${runs})
  set_tests_properties(Fuzz.${name} PROPERTIES TIMEOUT 60)
endforeach()
