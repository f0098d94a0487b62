# expect_run(STATUS PATTERN COMMAND...): runs the command (at most 60 seconds), checks its exit
# status and that its stderr matches PATTERN; its stdout is left in last_out.
function(expect_run status pattern)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
        TIMEOUT 60)
    if(NOT "${rc}" STREQUAL "${status}" OR NOT err MATCHES "${pattern}")
        message(FATAL_ERROR "${ARGN}\nexpected exit ${status} and stderr matching '${pattern}',"
            " got exit ${rc}:\n${err}")
    endif()
    set(last_out "${out}" PARENT_SCOPE)
endfunction()
