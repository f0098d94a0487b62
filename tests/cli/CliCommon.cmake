# Helpers shared by the command-line test scripts.

# Sets out to the lines given, each followed by CR LF (as the writer writes them).
function(lines_crlf out)
    set(text "")
    foreach(line IN LISTS ARGN)
        string(APPEND text "${line}\r\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Adds text to the list of failures that the script reports at its end (in failures).
function(fail text)
    set(failures "${failures}\n  ${text}" PARENT_SCOPE)
endfunction()

# Runs prog in WORK; checks the exit status, stdout against want (exactly) unless want is "*",
# and stderr against err_pattern. The output is left in last_out and last_err.
function(expect_prog prog status want err_pattern)
    execute_process(COMMAND ${prog} ${ARGN} WORKING_DIRECTORY "${WORK}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT "${rc}" STREQUAL "${status}" OR (NOT want STREQUAL "*" AND NOT out STREQUAL want)
            OR NOT err MATCHES "${err_pattern}")
        message(FATAL_ERROR "kovan-tavi ${ARGN}\nexpected exit ${status}, stdout:\n${want}\n"
            "stderr matching '${err_pattern}'\ngot exit ${rc}, stdout:\n${out}\nstderr:\n${err}")
    endif()
    set(last_out "${out}" PARENT_SCOPE)
    set(last_err "${err}" PARENT_SCOPE)
endfunction()

# expect_prog with the program under test, PROG.
function(expect status want err_pattern)
    expect_prog("${PROG}" "${status}" "${want}" "${err_pattern}" ${ARGN})
    set(last_out "${last_out}" PARENT_SCOPE)
    set(last_err "${last_err}" PARENT_SCOPE)
endfunction()

# Fails unless file holds exactly the bytes of want.
function(expect_bytes file want label)
    file(READ "${file}" now HEX)
    string(HEX "${want}" want_hex)
    if(NOT now STREQUAL want_hex)
        message(FATAL_ERROR "${label}: ${file} holds other bytes than expected")
    endif()
endfunction()
