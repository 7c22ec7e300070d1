# Fails when BINARY holds code of the tests (cmake -P):
#   -DNM=<nm> -DBINARY=<executable> -DTEST_CODE=<test libraries and objects, ;-separated>
# A symbol of the tests' own namespaces or of GoogleTest, or any global symbol the test libraries
# define (strong ones only: inline and template code appears in both when both use a header), is
# named in the failure.
cmake_minimum_required(VERSION 3.25)
foreach(_var NM BINARY TEST_CODE)
  if(NOT ${_var})
    message(FATAL_ERROR "no_test_code_check: pass -D${_var}=...")
  endif()
endforeach()

execute_process(COMMAND ${NM} -C --defined-only ${BINARY} OUTPUT_VARIABLE _binary RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0 OR _binary STREQUAL "")
  message(FATAL_ERROR "no_test_code_check: ${NM} could not read ${BINARY}")
endif()
string(REPLACE ";" "\\;" _binary "${_binary}")
string(REPLACE "\n" ";" _binary_lines "${_binary}")

set(_faults "")
foreach(_line IN LISTS _binary_lines)
  if(_line MATCHES "(^| |[(<,])(brindle::)?(testing|test_support)::|GameHarness")
    list(APPEND _faults "${_line}")
  endif()
endforeach()

# Strong global definitions of the test libraries (T, D, B, R), by name.
set(_test_symbols "")
foreach(_file IN LISTS TEST_CODE)
  execute_process(COMMAND ${NM} -C --defined-only --extern-only ${_file} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "no_test_code_check: ${NM} could not read ${_file}")
  endif()
  string(REPLACE ";" "\\;" _out "${_out}")
  string(REPLACE "\n" ";" _out "${_out}")
  foreach(_line IN LISTS _out)
    if(_line MATCHES "^[0-9a-f]* [TDBR] (.+)$")
      list(APPEND _test_symbols "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
if(NOT _test_symbols)
  message(FATAL_ERROR "no_test_code_check: the test libraries define nothing; is TEST_CODE right?")
endif()
# Strong ones in the game too: a test object linked in would be strong there, while the weak
# operator new and delete the sanitizer runtime brings share their names with the allocation counter's.
foreach(_line IN LISTS _binary_lines)
  if(_line MATCHES "^[0-9a-f]* [TDBR] (.+)$")
    list(FIND _test_symbols "${CMAKE_MATCH_1}" _at)
    if(NOT _at EQUAL -1)
      list(APPEND _faults "${_line}")
    endif()
  endif()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(LENGTH _faults _count)
  list(SUBLIST _faults 0 20 _shown)
  string(REPLACE ";" "\n  " _shown "${_shown}")
  message(STATUS "${BINARY}: test code found, ${_count} symbols, among them:\n  ${_shown}")
  message(FATAL_ERROR "${BINARY} holds code of the tests")
endif()
message(STATUS "${BINARY}: no test code")
