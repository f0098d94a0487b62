# The console program kovan-tavi-cli end to end: the commands without a window, names beyond
# ASCII and beyond Windows-1252, a save with its backup copy, and the window it does not have.
# On Windows (under wine) also a file that another program holds: reported, not overwritten.
# Needs -DEXE=<program or its launcher> -DSRC=<source folder> -DWORK=<scratch folder>; with
# -DHOLDER=<hold_file launcher> the held-file cases run too.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CliCommon.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ExpectRun.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")


# Whether the file at path holds exactly bytes.
function(holds path bytes result)
    file(READ "${path}" now HEX)
    string(HEX "${bytes}" wanted)
    if(now STREQUAL wanted)
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

set(small_lf "<?xml version=\"1.0\"?>\n<project>\n<Mass edit=\"yes\">0.82</Mass>\n</project>\n")
lines_crlf(small_crlf "<?xml version=\"1.0\"?>" "<project>" "<Mass edit=\"yes\">0.82</Mass>"
    "</project>")

# --- What it is: help, and no window ---
expect_run(0 "" ${EXE} --help)
if(NOT last_out MATCHES "--dump" OR NOT last_out MATCHES "--set")
    fail("--help does not list the commands: ${last_out}")
endif()
expect_run(2 "screenshot" ${EXE} ${SRC}/examples/Models/Falke/Falke.xml en)
expect_run(2 "screenshot" ${EXE} --screenshot ${WORK}/x.png)
if(EXISTS "${WORK}/x.png")
    fail("--screenshot left a picture")
endif()

# --- The sample through the documentation beside the program; the output has LF line ends ---
expect_run(0 "" ${EXE} --dump ${SRC}/examples/Models/Falke/Falke.xml)
if(NOT last_out MATCHES "^0\t0\t\t\\?xml\t\t<\\?xml" OR NOT last_out MATCHES "</project>\n$"
        OR last_out MATCHES "\r")
    fail("--dump of the sample: ${last_out}")
endif()
expect_run(0 "" ${EXE} --catalogue en)
if(NOT last_out MATCHES "\nentry\t")
    fail("--catalogue found no documentation beside the program")
endif()

# --- Names beyond ASCII: saved under their own name, with a backup copy beside them ---
foreach(name "Größe" "Ωmega" "模型")
    set(folder "${WORK}/Modelle ${name}")
    set(file "${folder}/${name}.xml")
    file(MAKE_DIRECTORY "${folder}")
    file(WRITE "${file}" "${small_lf}")
    expect_run(0 "^$|message: " ${EXE} --normalise "${file}")
    holds("${file}" "${small_crlf}" saved)
    if(NOT saved)
        fail("${name}: --normalise did not save the file under its name")
    endif()
    file(GLOB entries RELATIVE "${folder}" "${folder}/*")
    set(wanted "${name}.xml" backup)
    list(SORT entries)
    list(SORT wanted)
    if(NOT entries STREQUAL wanted)
        fail("${name}: the folder holds ${entries}")
    endif()
    file(GLOB copies "${folder}/backup/${name}.xml_*.xml")
    list(LENGTH copies count)
    if(NOT count EQUAL 1)
        fail("${name}: ${count} backup copies after --normalise")
    else()
        holds("${copies}" "${small_lf}" backed_up)
        if(NOT backed_up)
            fail("${name}: the backup copy does not hold the old bytes")
        endif()
    endif()
    expect_run(0 "" ${EXE} --set "${file}" Mass=0.9)
    expect_run(0 "" ${EXE} --get "${file}" Mass)
    if(NOT last_out STREQUAL "0.9\n")
        fail("${name}: --get after --set gave ${last_out}")
    endif()
    expect_run(0 "" ${EXE} --check "${folder}" en)
endforeach()

# --- Standard input (--check -) reads the bytes as they are: a text mode would end them at a
# byte 26 and hide the text after it ---
file(WRITE "${WORK}/stdin-clean.xml" "${small_crlf}")
string(ASCII 26 eof)
file(WRITE "${WORK}/stdin-eof.xml" "${small_crlf}${eof}<Hidden>1</Hidden>\r\n")
foreach(case "clean;0;" "eof;3;\\[not-opened\\]")
    list(GET case 0 name)
    list(GET case 1 status)
    list(GET case 2 finding)
    execute_process(COMMAND ${EXE} --check --stdin-name ${name}.xml - en
        INPUT_FILE "${WORK}/stdin-${name}.xml" RESULT_VARIABLE rc OUTPUT_VARIABLE out
        ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc STREQUAL status OR NOT out MATCHES "${finding}" OR (finding STREQUAL ""
            AND out MATCHES "error"))
        fail("--check - of ${name}.xml: exit ${rc}\n${out}${err}")
    endif()
endforeach()

# --- Another program holds the file: the save is refused with a message, the file keeps its
# bytes and no temporary file stays. Without sharing at all the backup copy cannot be read;
# with reading shared it can, and the write itself is refused. ---
if(HOLDER)
    foreach(share none read)
        set(folder "${WORK}/held-${share}")
        set(file "${folder}/Größe.xml")
        file(MAKE_DIRECTORY "${folder}")
        file(WRITE "${file}" "${small_lf}")
        # The holder says "held" once it has the file; the program runs after that, and the
        # holder lets go when the release file appears.
        execute_process(
            COMMAND ${HOLDER} "${file}" "${folder}.release" ${share}
            COMMAND sh -c "read line && \"$0\" --normalise \"$1\" en; s=$?; touch \"$2\"; exit $s"
                ${EXE} "${file}" "${folder}.release"
            RESULTS_VARIABLE codes OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
        if(NOT codes STREQUAL "0;1" OR NOT err MATCHES "message: |question: ")
            fail("held (${share}): expected exit 1 and a message, got ${codes}: ${err}")
        endif()
        holds("${file}" "${small_lf}" kept)
        if(NOT kept)
            fail("held (${share}): the file was changed")
        endif()
        file(GLOB entries RELATIVE "${folder}" "${folder}/*")
        list(REMOVE_ITEM entries backup)
        if(NOT entries STREQUAL "Größe.xml")
            fail("held (${share}): the folder holds ${entries}")
        endif()
    endforeach()
endif()

if(failures)
    message(FATAL_ERROR "The console program:${failures}")
endif()
