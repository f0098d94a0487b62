# Bad input through the real executable's batch commands: each run must end (no hang), with the
# exit status and message the user is told, and without changing a file it could not handle.
# Needs -DEXE=<kovan-tavi> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CliCommon.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/ExpectRun.cmake)

function(expect_unchanged file bytes)
    file(READ "${file}" now HEX)
    if(NOT now STREQUAL bytes)
        message(FATAL_ERROR "${file} was changed")
    endif()
endfunction()

# An empty file: the documented elements are offered, none is written.
file(WRITE "${WORK}/empty.xml" "")
expect_run(0 "^message: Neue Elemente" ${EXE} --normalise "${WORK}/empty.xml")
file(SIZE "${WORK}/empty.xml" size)
if(NOT size EQUAL 0)
    message(FATAL_ERROR "empty.xml has ${size} bytes after --normalise")
endif()

# A binary file (the program itself) has text after a byte 26, which the reader would drop at
# the next save: refused.
expect_run(1 "^message: Die Datei enth..?lt in Zeile [0-9]+ nach einem Zeichen 26" ${EXE} --dump
    "${EXE}")

# No root, and nesting 40 deep: written back byte for byte.
lines_crlf(noroot "<Mass edit=\"yes\">0.82</Mass>" "<Length edit=\"yes\">0.64</Length>")
set(deep_lines "<?xml version=\"1.0\"?>" "<project>")
set(closing "")
foreach(level RANGE 1 39)
    list(APPEND deep_lines "<Level${level}>")
    list(PREPEND closing "</Level${level}>")
endforeach()
lines_crlf(deep ${deep_lines} "<Deepest edit=\"yes\">5</Deepest>" ${closing} "</project>")
foreach(name noroot deep)
    file(WRITE "${WORK}/${name}.xml" "${${name}}")
    file(READ "${WORK}/${name}.xml" before HEX)
    expect_run(0 "" ${EXE} --normalise "${WORK}/${name}.xml")
    expect_unchanged("${WORK}/${name}.xml" "${before}")
endforeach()

# A file with several broken lines: one "message:" line per message, in the order found.
lines_crlf(broken "<?xml version=\"1.0\"?>" "<project>" "<Mass edit=\"yes\">0.82</Mass>" "a > b"
    "</Nothing>" "<Length edit=\"yes\">0.64</Length>" "x > y <")
file(WRITE "${WORK}/broken.xml" "${broken}")
expect_run(0 "^message: TAG Error in Line 4 a > b\nmessage: Gruppenkennzeichen Aufl..?sung fehlerhaft \\\\\\\\project </Nothing>\nmessage: TAG Error in Line 7 x > y <\nmessage: Gruppenende fehlt irgendwo! Rest Ebene:1 \\\\\\\\project\n"
    ${EXE} --dump "${WORK}/broken.xml")

# Files the open refuses: exit 1, a message, the file untouched.
set(rows "<?xml version=\"1.0\"?>" "<project>")
foreach(i RANGE 1 800)
    list(APPEND rows "<Row${i} edit=\"yes\">${i}</Row${i}>")
endforeach()
lines_crlf(rows ${rows} "</project>")
file(WRITE "${WORK}/refused/rows800.xml" "${rows}")
string(REPEAT "x" 70000 long)
lines_crlf(longline "<project>" "<Note edit=\"yes\">" "${long}</Note>" "</project>")
file(WRITE "${WORK}/refused/longline.xml" "${longline}")
foreach(case "rows800.xml|mehr als 701 Zeilen" "longline.xml|Zeile 3: zu lang \\(70007 Zeichen")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 pattern)
    file(READ "${WORK}/refused/${name}" before HEX)
    expect_run(1 "^message: [^\n]*${pattern}" ${EXE} --normalise "${WORK}/refused/${name}")
    expect_run(1 "^message: [^\n]*${pattern}" ${EXE} --dump "${WORK}/refused/${name}")
    expect_unchanged("${WORK}/refused/${name}" "${before}")
    if(EXISTS "${WORK}/refused/backup")
        message(FATAL_ERROR "a file that was not opened got a backup copy")
    endif()
endforeach()

# Not a file: a folder, then a named pipe (reading it would wait for a writer for ever), and
# only then a link to /dev/full (reading it would never end; saving to it must not replace it).
file(MAKE_DIRECTORY "${WORK}/folder.xml")
expect_run(1 "\\(ein Ordner\\): " ${EXE} --dump "${WORK}/folder.xml")
execute_process(COMMAND mkfifo "${WORK}/pipe.xml" RESULT_VARIABLE rc)
if(rc EQUAL 0)
    expect_run(1 "\\(keine gew..?hnliche Datei\\): " ${EXE} --dump "${WORK}/pipe.xml")
    file(CREATE_LINK /dev/full "${WORK}/full.xml" SYMBOLIC)
    expect_run(1 "\\(keine gew..?hnliche Datei\\): " ${EXE} --normalise "${WORK}/full.xml")
    execute_process(COMMAND test -c /dev/full RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "/dev/full is no longer a device")
    endif()
endif()

# Saves that cannot reach the disk: the old file stays whole, exit 1.
lines_crlf(small "<?xml version=\"1.0\"?>" "<project>" "<Mass edit=\"yes\">0.82</Mass>" "</project>")
# LF line ends: 944 bytes on disk (the backup copy fits the limit below), 1047 when written.
string(REPEAT "<F>0</F>\n" 100 filler)
file(WRITE "${WORK}/big.xml" "<?xml version=\"1.0\"?>\n<project>\n${filler}</project>\n")
file(READ "${WORK}/big.xml" before HEX)
# A file size limit, as a disk that runs out of room half-way (SIGXFSZ ignored: the write fails).
# The shell lines are parted by line breaks: a ";" would split the argument list.
expect_run(1 "\nmessage: Datei konnte nicht gespeichert werden: [^\n]*Auf dem Datentr..?ger ist kein Platz mehr"
    sh -c "trap '' XFSZ\nulimit -f 2\nexec \"$0\" --normalise \"$1\"" ${EXE} "${WORK}/big.xml")
expect_unchanged("${WORK}/big.xml" "${before}")
file(GLOB leftovers "${WORK}/big.xml.*" "${WORK}/.big.xml*")
if(leftovers)
    message(FATAL_ERROR "temporary files left: ${leftovers}")
endif()
# A file that cannot be changed (root ignores mode bits, not the immutable attribute).
file(WRITE "${WORK}/locked.xml" "${small}")
file(READ "${WORK}/locked.xml" before HEX)
execute_process(COMMAND chattr +i "${WORK}/locked.xml" RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0)
    execute_process(COMMAND ${EXE} --normalise "${WORK}/locked.xml"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    execute_process(COMMAND chattr -i "${WORK}/locked.xml")
    if(NOT rc EQUAL 1 OR NOT err MATCHES "\nmessage: Datei konnte nicht gespeichert werden: ")
        message(FATAL_ERROR "immutable target: exit ${rc}: ${err}")
    endif()
    expect_unchanged("${WORK}/locked.xml" "${before}")
else()
    message(STATUS "chattr +i is not possible here: the immutable target is not tried")
endif()

# Documentation beside a copy of the program: 800 entries stop at 701, headings alone give
# groups without elements.
file(MAKE_DIRECTORY "${WORK}/prog")
file(COPY "${EXE}" DESTINATION "${WORK}/prog")
get_filename_component(exe_name "${EXE}" NAME)
set(copy "${WORK}/prog/${exe_name}")
set(tex "\\paragraph{Viele}\n\\begin{description}\n")
foreach(i RANGE 1 800)
    string(APPEND tex "\\item \\word{<Doc${i}>} \\format{f} Eintrag ${i}\n")
endforeach()
file(WRITE "${WORK}/prog/developer.tex" "${tex}\\end{description}\n")
expect_run(0 "^message: Help ..?berlauf\n$" ${copy} --catalogue)
string(REGEX MATCHALL "\nentry\t" entries "${last_out}")
list(LENGTH entries count)
if(NOT count EQUAL 701)
    message(FATAL_ERROR "800 entries: ${count} kept instead of 701")
endif()
file(WRITE "${WORK}/prog/developer.tex" "\\paragraph{Erste}\n\\paragraph{Zweite}\n")
expect_run(0 "^$" ${copy} --catalogue)
if(NOT last_out MATCHES "filterbox\t3\tZweite\nentry\t0\t!Gruppe!Erste\nentry\t1\t!Gruppe!Zweite\ngroupstarts\t\n$")
    message(FATAL_ERROR "headings only: ${last_out}")
endif()

file(REMOVE_RECURSE "${WORK}")
