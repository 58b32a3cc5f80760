# The end-to-end test program, end_to_end_tests: every e2e/*_test.cpp, run
# against the kvadrat executable and the failure probe at the given paths,
# with its helper start_program. What the tests know of the programs under
# test are the KVADRAT_TARGET_* facts of the caller (../support/target.cmake).
# The remaining arguments go to gtest_discover_tests. Each parameterised case
# is named by its table (NO_PRETTY_VALUES: without it ctest would append
# GoogleTest's printout of the parameter to the name).
function(kvadrat_end_to_end_tests kvadrat_path probe_path)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/*_test.cpp)
  add_executable(end_to_end_tests ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_program.cpp
                                  ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/console_session.cpp ${sources})
  # A host program that starts another in the odd ways a caller may.
  add_executable(start_program ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/start_program.cpp)
  target_compile_definitions(end_to_end_tests PRIVATE KVADRAT_EXECUTABLE="${kvadrat_path}"
                             FAILURE_PROBE="${probe_path}"
                             START_PROGRAM="$<TARGET_FILE:start_program>")
  target_include_directories(end_to_end_tests PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..)
  kvadrat_target_definitions(end_to_end_tests)
  add_dependencies(end_to_end_tests start_program)
  target_link_libraries(end_to_end_tests PRIVATE GTest::gtest_main util)
  gtest_discover_tests(end_to_end_tests NO_PRETTY_VALUES ${ARGN})
endfunction()
