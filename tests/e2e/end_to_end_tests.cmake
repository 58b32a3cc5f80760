# The end-to-end test program, end_to_end_tests: every e2e/*_test.cpp, run
# against the kvadrat executable and the failure probe at the given paths.
# The remaining arguments go to gtest_discover_tests. Each parameterised case
# is named by its table (NO_PRETTY_VALUES: without it ctest would append
# GoogleTest's printout of the parameter to the name).
function(kvadrat_end_to_end_tests kvadrat_path probe_path)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/*_test.cpp)
  add_executable(end_to_end_tests ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_program.cpp ${sources})
  target_compile_definitions(end_to_end_tests PRIVATE KVADRAT_EXECUTABLE="${kvadrat_path}"
                                                     FAILURE_PROBE="${probe_path}")
  target_link_libraries(end_to_end_tests PRIVATE GTest::gtest_main util)
  gtest_discover_tests(end_to_end_tests NO_PRETTY_VALUES ${ARGN})
endfunction()
