# Runs the module check on the fixture tree for one case and expects it to pass or to fail saying why.
#   -DCHECK=<check_module_deps.cmake> -DCASE=<declared|undeclared|engine|loop> [-DEXPECT=<regex>]
execute_process(
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_CURRENT_LIST_DIR}/manifest.cmake -DFIXTURE_CASE=${CASE} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT EXPECT)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the check failed on a tree that keeps the rules:\n${out}${err}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed on a tree that breaks a rule (${CASE}):\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the check failed, but not for the expected reason (${EXPECT}):\n${out}${err}")
endif()
