# Runs the first program and its long form; both must succeed and print the
# same lines.
foreach(program IN ITEMS FIRST LONG_FORM)
  execute_process(COMMAND ${${program}} RESULT_VARIABLE result OUTPUT_VARIABLE output_${program}
                  ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${${program}} failed (${result}):\n${output_${program}}${errors}")
  endif()
endforeach()
message("${output_FIRST}")
if(NOT output_FIRST STREQUAL output_LONG_FORM)
  message(FATAL_ERROR "The first program and its long form print different lines:\n"
                      "${output_FIRST}\n--- long form:\n${output_LONG_FORM}")
endif()
if(NOT output_FIRST MATCHES "refused: Value 70000 of value is out of the range -32768 to 32767.")
  message(FATAL_ERROR "The first program did not catch its range error")
endif()
