# --screenshot through the real executable: a picture of a good file, and for every input it
# cannot use an exit status of 1 with a message that says why, in time (no hang).
# Needs -DEXE=<kovan-tavi> -DSRC=<source folder> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SRC}/examples/Models/Falke" DESTINATION "${WORK}")
set(model "${WORK}/Falke/Falke.xml")

include(${CMAKE_CURRENT_LIST_DIR}/ExpectRun.cmake)

# A good run: the picture is written.
expect_run(0 "" ${EXE} --screenshot "${WORK}/good.png" "${model}")
if(NOT EXISTS "${WORK}/good.png")
    message(FATAL_ERROR "no picture written")
endif()

# The picture cannot be made: a suffix no image writer knows, a folder that does not exist, a
# folder in place of the file.
expect_run(1 "message: [^\n]*Bildformat \"xyz\"[^\n]*png"
    ${EXE} --screenshot "${WORK}/picture.xyz" "${model}")
expect_run(1 "message: [^\n]*Das Bild kann nicht geschrieben werden: [^\n]*no/such/picture.png"
    ${EXE} --screenshot "${WORK}/no/such/picture.png" "${model}")
file(MAKE_DIRECTORY "${WORK}/taken.png")
expect_run(1 "message: [^\n]*Das Bild kann nicht geschrieben werden: [^\n]*taken.png"
    ${EXE} --screenshot "${WORK}/taken.png" "${model}")

# The file cannot be opened: missing, a folder, a named pipe, unreadable.
expect_run(1 "message: [^\n]*nicht gefunden: [^\n]*missing.xml"
    ${EXE} --screenshot "${WORK}/out.png" "${WORK}/missing.xml")
file(MAKE_DIRECTORY "${WORK}/folder.xml")
expect_run(1 "message: [^\n]*\\(ein Ordner\\): [^\n]*folder.xml"
    ${EXE} --screenshot "${WORK}/out.png" "${WORK}/folder.xml")
execute_process(COMMAND mkfifo "${WORK}/pipe.xml" RESULT_VARIABLE rc)
if(rc EQUAL 0)
    expect_run(1 "message: [^\n]*\\(keine gew..?hnliche Datei\\): [^\n]*pipe.xml"
        ${EXE} --screenshot "${WORK}/out.png" "${WORK}/pipe.xml")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
    file(COPY "${model}" DESTINATION "${WORK}/locked")
    file(CHMOD "${WORK}/locked/Falke.xml" PERMISSIONS OWNER_WRITE)
    expect_run(1 "message: [^\n]*ge..?ffnet werden: [^\n]*locked/Falke.xml"
        ${EXE} --screenshot "${WORK}/out.png" "${WORK}/locked/Falke.xml")
else()
    message(STATUS "root reads every file: the unreadable file is not tried")
endif()
if(EXISTS "${WORK}/out.png")
    message(FATAL_ERROR "a picture was written for a file that could not be opened")
endif()

file(REMOVE_RECURSE "${WORK}")
