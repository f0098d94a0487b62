# Saving never harms the file, through the real executable's --normalise: the file saved is the
# file opened (its name's bytes, its links, owner and group), a backup copy is made or the user
# is asked, faces lists are converted only when the file still opens afterwards, files the
# reader would damage are refused at open, and messages speak the interface language. Every
# check runs; the failures are listed together at the end.
# Needs -DEXE=<kovan-tavi> -DWORK=<scratch folder>. Checks that need root (chown, setpriv,
# chattr) are left out with a note where they cannot run.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CliCommon.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")


# Runs --normalise with the arguments; sets rc, err and out in the caller.
function(normalise)
    execute_process(COMMAND ${EXE} --normalise ${ARGN} RESULT_VARIABLE code
        OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 30)
    set(rc "${code}" PARENT_SCOPE)
    set(err "${error}" PARENT_SCOPE)
    set(out "${output}" PARENT_SCOPE)
endfunction()

set(small_lf "<?xml version=\"1.0\"?>\n<project>\n<Mass edit=\"yes\">0.82</Mass>\n</project>\n")
lines_crlf(small_crlf "<?xml version=\"1.0\"?>" "<project>" "<Mass edit=\"yes\">0.82</Mass>"
    "</project>")

# Whether the file at path holds bytes; name names the check.
function(expect_bytes name path bytes)
    if(NOT EXISTS "${path}")
        fail("${name}: ${path} is missing")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    file(READ "${path}" now HEX)
    string(HEX "${bytes}" wanted)
    if(NOT now STREQUAL wanted)
        fail("${name}: ${path} does not hold what it should")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(expect_run name status pattern)
    if(NOT "${rc}" STREQUAL "${status}" OR NOT err MATCHES "${pattern}")
        fail("${name}: expected exit ${status} and stderr matching '${pattern}', got exit ${rc}: ${err}")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)

# --- A name that is no valid UTF-8 (Latin-1 "ü", byte FC) is saved under its own bytes. ---
file(MAKE_DIRECTORY "${WORK}/latin1")
string(ASCII 252 u_latin1)
set(latin1 "${WORK}/latin1/lat${u_latin1}n1.xml")
file(WRITE "${latin1}" "${small_lf}")
normalise("${latin1}")
expect_run("latin-1 name" 0 "")
expect_bytes("latin-1 name" "${latin1}" "${small_crlf}")
file(GLOB entries RELATIVE "${WORK}/latin1" "${WORK}/latin1/*")
if(NOT entries STREQUAL "backup;lat${u_latin1}n1.xml")
    fail("latin-1 name: the folder holds ${entries}")
endif()
file(GLOB copies "${WORK}/latin1/backup/lat${u_latin1}n1.xml_*.xml")
list(LENGTH copies count)
if(NOT count EQUAL 1)
    fail("latin-1 name: ${count} backup copies")
else()
    expect_bytes("latin-1 backup" "${copies}" "${small_lf}")
endif()

# --- The file stays the file: a second hard link sees the saved content. ---
file(MAKE_DIRECTORY "${WORK}/links")
file(WRITE "${WORK}/links/a.xml" "${small_lf}")
file(CREATE_LINK "${WORK}/links/a.xml" "${WORK}/links/b.xml")
normalise("${WORK}/links/a.xml")
expect_run("hard link" 0 "")
expect_bytes("hard link, saved name" "${WORK}/links/a.xml" "${small_crlf}")
expect_bytes("hard link, other name" "${WORK}/links/b.xml" "${small_crlf}")
file(GLOB leftovers "${WORK}/links/.*")
if(leftovers)
    fail("hard link: temporary files left: ${leftovers}")
endif()

# The file holds the saved content and still belongs to nobody:nogroup.
function(expect_saved_by_nobody name path)
    execute_process(COMMAND stat -c %U:%G "${path}" OUTPUT_VARIABLE owner
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT owner STREQUAL "nobody:nogroup")
        fail("${name}: the saved file belongs to ${owner}")
    endif()
    expect_bytes("${name}" "${path}" "${small_crlf}")
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Owner and group that root can give a new file are kept.
file(MAKE_DIRECTORY "${WORK}/owner")
file(WRITE "${WORK}/owner/c.xml" "${small_lf}")
execute_process(COMMAND chown nobody:nogroup "${WORK}/owner/c.xml" RESULT_VARIABLE chown_rc
    ERROR_QUIET)
if(uid STREQUAL "0" AND chown_rc EQUAL 0)
    normalise("${WORK}/owner/c.xml")
    expect_run("owner kept" 0 "")
    expect_saved_by_nobody("owner kept" "${WORK}/owner/c.xml")

    # An owner the saving user cannot give away: the file is written in place. The other user
    # runs a copy of the program in a folder of its own that every user may enter: the build
    # folder may lie where only its owner can go (a checkout in /root).
    find_program(setpriv setpriv)
    if(setpriv)
        execute_process(COMMAND mktemp -d OUTPUT_VARIABLE shared
            OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(CHMOD "${shared}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_WRITE GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
        file(COPY "${EXE}" DESTINATION "${shared}/program"
            FILE_PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
            WORLD_EXECUTE)
        get_filename_component(exe_name "${EXE}" NAME)
        file(WRITE "${shared}/d.xml" "${small_lf}")
        execute_process(COMMAND chown nobody:nogroup "${shared}/d.xml")
        file(CHMOD "${shared}/d.xml" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
            GROUP_WRITE WORLD_READ WORLD_WRITE)
        execute_process(COMMAND ${setpriv} --reuid=daemon --regid=daemon --clear-groups
            "${shared}/program/${exe_name}" --normalise "${shared}/d.xml"
            RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 30)
        expect_run("owner in place" 0 "")
        expect_saved_by_nobody("owner in place" "${shared}/d.xml")
        file(REMOVE_RECURSE "${shared}")
    else()
        message(STATUS "setpriv is missing: the owner that cannot be kept is not tried")
    endif()
else()
    message(STATUS "not root: owner and group of another user are not tried")
endif()

# --- No backup copy, no silent save: the question is answered No, the file stays. ---
file(MAKE_DIRECTORY "${WORK}/blocked")
file(WRITE "${WORK}/blocked/backup" "a file where the folder goes")
file(WRITE "${WORK}/blocked/e.xml" "${small_lf}")
normalise("${WORK}/blocked/e.xml")
expect_run("backup blocked" 1 "question: Es konnte keine Sicherungskopie angelegt werden \\(eine Datei namens backup steht an der Stelle des Ordners\\); trotzdem speichern\\?\n")
expect_bytes("backup blocked" "${WORK}/blocked/e.xml" "${small_lf}")
# Names whose backup copy would be too long (245 bytes), and the longest names (the temporary
# file must fit as well).
file(MAKE_DIRECTORY "${WORK}/long")
foreach(length 241 251)
    string(REPEAT "n" ${length} stem)
    file(WRITE "${WORK}/long/${stem}.xml" "${small_lf}")
    normalise("${WORK}/long/${stem}.xml")
    expect_run("name of ${length}+4 bytes" 1 "question: Es konnte keine Sicherungskopie angelegt werden \\(der Name der Sicherungskopie w..?re zu lang\\); trotzdem speichern\\?\n$")
    expect_bytes("name of ${length}+4 bytes" "${WORK}/long/${stem}.xml" "${small_lf}")
    # English, as the window asks it.
    normalise("${WORK}/long/${stem}.xml" en)
    expect_run("name of ${length}+4 bytes, English" 1 "question: No backup copy could be made \\(the name of the backup copy would be too long\\); save anyway\\?\n$")
endforeach()

# --- Faces: a file that would pass the 701-row limit keeps its list; several lines are one list.
# (Built as one string: the ";" of a faces list would split a CMake list.)
set(f605 "<?xml version=\"1.0\"?>\r\n<project>\r\n<faces edit=\"no\">")
foreach(i RANGE 0 29)
    string(APPEND f605 "${i},0,0;1.5;0.2;0,1,0;")
endforeach()
string(APPEND f605 "</faces>\r\n")
foreach(i RANGE 4 604)
    string(APPEND f605 "<Row${i} edit=\"yes\">1</Row${i}>\r\n")
endforeach()
string(APPEND f605 "</project>\r\n")
file(WRITE "${WORK}/f605.xml" "${f605}")
normalise("${WORK}/f605.xml")
expect_run("605 lines, 30 faces" 0 "\nmessage: faces werden nicht konvertiert: [^\n]*701 Zeilen")
if(err MATCHES "faces werden konvertiert")
    fail("605 lines, 30 faces: ${err}")
endif()
expect_bytes("605 lines, 30 faces" "${WORK}/f605.xml" "${f605}")
file(WRITE "${WORK}/multi.xml" "<?xml version=\"1.0\"?>\r\n<project>\r\n<Faces edit=\"no\">\r\n"
    "0,0,0;1.5;0.2;0,0,1;\r\n1,0,0;2;0.3;\r\n</Faces>\r\n</project>\r\n")
normalise("${WORK}/multi.xml")
expect_run("faces over several lines" 0 "\nmessage: faces werden konvertiert!\n")
file(READ "${WORK}/multi.xml" written)
string(REGEX MATCHALL "<Face>" face_count "${written}")
list(LENGTH face_count face_count)
if(NOT face_count EQUAL 2 OR written MATCHES "</Faces>")
    fail("faces over several lines: ${written}")
endif()

# --- Refused at open: UTF-16, text after a byte 26. A byte 26 with only line ends after it is
# still the end of the file. ---
file(MAKE_DIRECTORY "${WORK}/refused")
string(ASCII 26 eof)
# UTF-16 (with a byte-order mark, and without one): CMake strings cannot hold NUL bytes.
string(HEX "<?xml version=\"1.0\"?>\r\n<project>\r\n</project>\r\n" hex)
string(REGEX REPLACE "(..)" "\\100" utf16le "${hex}")
string(REGEX REPLACE "(..)" "00\\1" utf16be "${hex}")
foreach(case "le.xml|fffe${utf16le}" "be.xml|${utf16be}")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 hexbytes)
    # Written by printf from \xHH escapes.
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hexbytes}")
    execute_process(COMMAND printf "${escaped}" OUTPUT_FILE "${WORK}/refused/${name}")
    file(READ "${WORK}/refused/${name}" before HEX)
    normalise("${WORK}/refused/${name}")
    expect_run("UTF-16 ${name}" 1 "^message: Die Datei ist in UTF-16 geschrieben und wird nicht ge..?ffnet")
    file(READ "${WORK}/refused/${name}" after HEX)
    if(NOT after STREQUAL before)
        fail("UTF-16 ${name}: the file was changed")
    endif()
endforeach()
set(after_eof "<?xml version=\"1.0\"?>\r\n<project>\r\n${eof}<Mass edit=\"yes\">0.82</Mass>\r\n</project>\r\n")
file(WRITE "${WORK}/refused/eof.xml" "${after_eof}")
normalise("${WORK}/refused/eof.xml" en)
expect_run("text after byte 26" 1 "^message: The file holds more text after a character 26 \\(Ctrl\\+Z\\) in line 3 and is not opened")
expect_bytes("text after byte 26" "${WORK}/refused/eof.xml" "${after_eof}")
if(EXISTS "${WORK}/refused/backup")
    fail("a refused file got a backup copy")
endif()
file(WRITE "${WORK}/eof_end.xml" "${small_crlf}${eof}\r\n${eof}")
normalise("${WORK}/eof_end.xml" en)
expect_run("byte 26 at the end" 0 "\nmessage: The end-of-file mark \\(byte 26\\) at the end of the file was not saved again")
expect_bytes("byte 26 at the end" "${WORK}/eof_end.xml" "${small_crlf}")

# --- Messages in the interface language (root ignores mode bits, not chattr +i). ---
file(MAKE_DIRECTORY "${WORK}/locked")
file(WRITE "${WORK}/locked/g.xml" "${small_lf}")
execute_process(COMMAND chattr +i "${WORK}/locked/g.xml" RESULT_VARIABLE chattr_rc ERROR_QUIET)
if(chattr_rc EQUAL 0)
    normalise("${WORK}/locked/g.xml" en)
    execute_process(COMMAND chattr -i "${WORK}/locked/g.xml")
    expect_run("write-protected, English" 1 "\nmessage: The file could not be saved: [^\n]*g.xml\\\\r\\\\nThe file is write-protected.\\\\r\\\\nThe previous file is unchanged.\n$")
    expect_bytes("write-protected" "${WORK}/locked/g.xml" "${small_lf}")
else()
    message(STATUS "chattr +i is not possible here: the write-protected file is not tried")
endif()

# --- A file that only takes appends is named as such. ---
file(MAKE_DIRECTORY "${WORK}/append")
file(WRITE "${WORK}/append/h.xml" "${small_lf}")
execute_process(COMMAND chattr +a "${WORK}/append/h.xml" RESULT_VARIABLE chattr_rc ERROR_QUIET)
if(chattr_rc EQUAL 0)
    normalise("${WORK}/append/h.xml" en)
    execute_process(COMMAND chattr -a "${WORK}/append/h.xml")
    expect_run("append-only, English" 1 "\nmessage: The file could not be saved: [^\n]*h.xml\\\\r\\\\nThe file only takes appends")
    expect_bytes("append-only" "${WORK}/append/h.xml" "${small_lf}")
else()
    message(STATUS "chattr +a is not possible here: the append-only file is not tried")
endif()

# --- The backup's name holds the time as HHMMSS in ASCII digits, whatever the locale. ---
file(MAKE_DIRECTORY "${WORK}/locale")
foreach(locale fa_IR.UTF-8 ar_EG.UTF-8 en_US.UTF-8 de_DE.UTF-8)
    file(WRITE "${WORK}/locale/${locale}.xml" "${small_lf}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=${locale} LC_ALL=${locale}
        ${EXE} --normalise "${WORK}/locale/${locale}.xml" RESULT_VARIABLE rc
        OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 30)
    expect_run("locale ${locale}" 0 "")
    file(GLOB copies RELATIVE "${WORK}/locale/backup" "${WORK}/locale/backup/${locale}.xml_*")
    if(NOT copies MATCHES "^${locale}.xml_[0-9][0-9][0-9][0-9][0-9][0-9](_[0-9]+)?\\.xml$")
        fail("locale ${locale}: the backup is named ${copies}")
    endif()
endforeach()

# --- On Linux only "/" separates folders: "\\" and ":" in a name make no folders. (The files
# are made and read by other programs: CMake would take the "\\" of a path for a separator.) ---
file(MAKE_DIRECTORY "${WORK}/separators")
file(WRITE "${WORK}/separators-small.xml" "${small_lf}")
file(WRITE "${WORK}/separators-saved.xml" "${small_crlf}")
foreach(name "back\\slash.xml" "a:b.xml")
    execute_process(COMMAND cp "${WORK}/separators-small.xml" "${WORK}/separators/${name}")
    normalise("${WORK}/separators/${name}")
    expect_run("name ${name}" 0 "")
    execute_process(COMMAND cmp -s "${WORK}/separators-saved.xml" "${WORK}/separators/${name}"
        RESULT_VARIABLE differs)
    if(differs)
        fail("name ${name}: the file does not hold what it should")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ls -A "${WORK}/separators" OUTPUT_VARIABLE entries)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ls -A "${WORK}/separators/backup" OUTPUT_VARIABLE copies)
if(NOT entries STREQUAL "a:b.xml\nback\\slash.xml\nbackup\n"
        OR NOT copies MATCHES "^a:b\\.xml_[0-9]+\\.xml\nback\\\\slash\\.xml_[0-9]+\\.xml\n$")
    fail("\\ and : in names: the folder holds ${entries}, its backup folder ${copies}")
endif()

# --- Old Mac line ends (CR alone) are refused at open, never joined into one line. ---
file(MAKE_DIRECTORY "${WORK}/mac")
set(mac "<?xml version=\"1.0\"?>\r<project>\r<Mass edit=\"yes\">0.82</Mass>\r</project>\r")
file(WRITE "${WORK}/mac/m.xml" "${mac}")
normalise("${WORK}/mac/m.xml" en)
expect_run("CR line ends" 1 "^message: The file holds a CR in line 1 that separates text")
expect_bytes("CR line ends" "${WORK}/mac/m.xml" "${mac}")

# --- --set reads the new bytes back first: a value that a line cannot hold is refused. ---
file(MAKE_DIRECTORY "${WORK}/long-value")
lines_crlf(named "<?xml version=\"1.0\"?>" "<project>"
    "<ModelName edit=\"yes\">Falke</ModelName>" "</project>")
file(WRITE "${WORK}/long-value/n.xml" "${named}")
string(REPEAT "x" 6000 long)
execute_process(COMMAND ${EXE} --set "${WORK}/long-value/n.xml" "ModelName=${long}" --force en
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 30)
expect_run("a value of 6000 characters" 3 "longer than a line can be")
expect_bytes("a value of 6000 characters" "${WORK}/long-value/n.xml" "${named}")

# --- A write in place cut short: the next run finds its copy and names it. ---
file(MAKE_DIRECTORY "${WORK}/interrupted")
file(WRITE "${WORK}/interrupted/.i.xml.~previous" "${named}")
file(WRITE "${WORK}/interrupted/i.xml" "<?xml version=\"1.0\"?>\r\n<proj")
normalise("${WORK}/interrupted/i.xml" en)
expect_run("interrupted save" 1 "An earlier save was interrupted[^\n]*interrupted/\\.i\\.xml\\.~previous")
expect_bytes("interrupted save" "${WORK}/interrupted/i.xml" "<?xml version=\"1.0\"?>\r\n<proj")
expect_bytes("interrupted save, copy" "${WORK}/interrupted/.i.xml.~previous" "${named}")

# --- What works stays working: a leading dash, blanks and a UTF-8 umlaut, a symbolic link. ---
file(MAKE_DIRECTORY "${WORK}/names")
set(odd "${WORK}/names/-dash and ü.xml")
file(WRITE "${odd}" "${small_lf}")
normalise(-- "${odd}")
expect_run("odd name" 0 "")
expect_bytes("odd name" "${odd}" "${small_crlf}")
file(WRITE "${WORK}/names/real.xml" "${small_lf}")
file(CREATE_LINK "real.xml" "${WORK}/names/link.xml" SYMBOLIC)
normalise("${WORK}/names/link.xml")
expect_run("symbolic link" 0 "")
expect_bytes("symbolic link" "${WORK}/names/real.xml" "${small_crlf}")
if(NOT IS_SYMLINK "${WORK}/names/link.xml")
    fail("symbolic link: the link is gone")
endif()

if(failures)
    message(FATAL_ERROR "Saving harmed a file:${failures}")
endif()
file(REMOVE_RECURSE "${WORK}")
