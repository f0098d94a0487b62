# Helpers shared by the command-line test scripts.

# Sets out to the lines given, each followed by CR LF (as the writer writes them).
function(lines_crlf out)
    set(text "")
    foreach(line IN LISTS ARGN)
        string(APPEND text "${line}\r\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
