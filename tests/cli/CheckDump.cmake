# Runs the batch command line of the real executable: exit codes and the shape of its output.
execute_process(COMMAND ${EXE} --dump ${SRC}/examples/Models/Falke/Falke.xml
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--dump of the sample failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "^0\t0\t\t\\?xml\t\t<\\?xml")
    message(FATAL_ERROR "unexpected first row: ${out}")
endif()
if(NOT out MATCHES "\t/project\t\t</project>\n$")
    message(FATAL_ERROR "unexpected last row: ${out}")
endif()

execute_process(COMMAND ${EXE} --dump ${SRC}/does/not/exist.xml
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^message: ")
    message(FATAL_ERROR "missing file: expected exit 1 and a message, got ${rc}: ${err}")
endif()

execute_process(COMMAND ${EXE} --dump RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "usage error: expected exit 2, got ${rc}")
endif()

# An empty entry in the program's library search path would make the loader look in the
# current folder.
find_program(READELF readelf)
if(READELF)
    execute_process(COMMAND ${READELF} -d ${EXE} OUTPUT_VARIABLE dyn)
    if(dyn MATCHES "(RPATH|RUNPATH)[^\n]*\\[(:|[^]\n]*::|[^]\n]*:\\])")
        message(FATAL_ERROR "library search path with an empty entry: ${dyn}")
    endif()
endif()
