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

# The window and --dump agree on row 0: the selection at the end of opening clears the check
# box that a "yes" in the declaration (standalone="yes") gave it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/standalone.xml
    "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<project>\r\n<Mass edit=\"yes\">1</Mass>\r\n</project>\r\n")
execute_process(COMMAND ${EXE} --dump ${WORK}/standalone.xml
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^0\t0\t\t\\?xml\t")
    message(FATAL_ERROR "row 0 of a standalone declaration: expected a cleared box, got ${out}")
endif()

# --normalise names its backup copy by the time as HHMMSS in ASCII digits, also where the
# locale's own time format has a 12-hour clock ("h:mm:ss AM" in English).
file(COPY ${SRC}/examples/Models/Falke/Falke.xml DESTINATION ${WORK}/en)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_TIME LANG=en_US.UTF-8
        ${EXE} --normalise ${WORK}/en/Falke.xml
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB backups RELATIVE ${WORK}/en/backup ${WORK}/en/backup/*)
if(NOT rc EQUAL 0 OR NOT backups MATCHES "^Falke\\.xml_[0-9][0-9][0-9][0-9][0-9][0-9]\\.xml$")
    message(FATAL_ERROR "backup name of --normalise in English: ${rc} ${backups} ${err}")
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
