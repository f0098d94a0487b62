# The file named on the command line, through the real executable: an argument that names an
# existing file opens that file, whether it stands in the current folder, holds a comma (which
# would make it a model list) or a backslash (which a Windows path would use as separator).
# --screenshot ends with 0 only once the file's first row is in the editor; the picture changes
# no settings. Needs -DEXE=<kovan-tavi> -DSAMPLE=<a model file> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/app" "${WORK}/models/a,b")
# A copy of the program of its own, so that a settings file it wrote would be seen.
get_filename_component(exe_name "${EXE}" NAME)
file(COPY "${EXE}" DESTINATION "${WORK}/app")
set(program "${WORK}/app/${exe_name}")
file(COPY_FILE "${SAMPLE}" "${WORK}/models/model.xml")
file(COPY_FILE "${SAMPLE}" "${WORK}/models/a,b/m.xml")
file(COPY_FILE "${SAMPLE}" "${WORK}/models/back\\slash.xml")

set(n 0)
foreach(argument "model.xml" "./model.xml" "a,b/m.xml" "${WORK}/models/a,b/m.xml"
        "back\\slash.xml" "${WORK}/models/back\\slash.xml")
    math(EXPR n "${n} + 1")
    set(png "${WORK}/shot${n}.png")
    execute_process(COMMAND ${program} --screenshot "${png}" "${argument}" en
        WORKING_DIRECTORY "${WORK}/models"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 0 OR NOT EXISTS "${png}")
        message(FATAL_ERROR "--screenshot ${argument}: exit ${rc}\n${out}${err}")
    endif()
    if(err MATCHES "Search for")
        message(FATAL_ERROR "--screenshot ${argument} searched for a model: ${err}")
    endif()
endforeach()
if(EXISTS "${WORK}/app/appl.ini")
    message(FATAL_ERROR "--screenshot wrote settings")
endif()
file(REMOVE_RECURSE "${WORK}")
