# --check, --get and --set through the real executable, on the fixture model and documentation
# in tests/data/modelcheck: each kind of finding at its line, exit statuses, folders, that
# --check writes nothing; addressing by name, path and row, an ambiguous name, refusals, the
# all-or-nothing rule, that --set changes only the values' bytes and gives back the original
# bytes when the old value is set again; unknown options.
# Needs -DEXE=<kovan-tavi> -DSRC=<source folder> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CliCommon.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/program" "${WORK}/kinds")
# The program reads its documentation beside itself: a copy with the fixture documentation.
set(DATA "${SRC}/tests/data/modelcheck")
file(COPY "${EXE}" "${DATA}/program/developer.tex" "${DATA}/program/developer_e.tex"
    DESTINATION "${WORK}/program")
get_filename_component(exe_name "${EXE}" NAME)
set(PROG "${WORK}/program/${exe_name}")
# The fixture has CR LF line ends, which file(READ) turns into LF: put them back, and make sure
# that the text is the fixture's bytes.
file(READ "${DATA}/model.xml" MODEL)
string(REPLACE "\n" "\r\n" MODEL "${MODEL}")
string(HEX "${MODEL}" model_hex)
file(READ "${DATA}/model.xml" fixture_hex HEX)
if(NOT model_hex STREQUAL fixture_hex)
    message(FATAL_ERROR "the fixture model.xml must have CR LF line ends")
endif()


# The fixture with from replaced by to, written to kinds/<label>.xml.
function(variant label from to)
    string(REPLACE "${from}" "${to}" text "${MODEL}")
    if(text STREQUAL MODEL)
        message(FATAL_ERROR "${label}: '${from}' is not in the fixture")
    endif()
    file(WRITE "${WORK}/kinds/${label}.xml" "${text}")
endfunction()

# --- --check: each kind of finding ---------------------------------------------------------
file(WRITE "${WORK}/model.xml" "${MODEL}")
expect(0 "" "^$" --check model.xml en)

variant(closing-tag "0.82</Mass>" "0.82</Mas>")
variant(parts ">0,-0.05,0<" ">0,-0.05<")
variant(number ">-3,11<" ">-3,1.1.1<")
variant(integer "<Blades edit=\"yes\">2<" "<Blades edit=\"yes\">2.5<")
variant(empty ">0.06<" "><")
variant(unknown "<TipLoss edit=\"yes\">0.03</TipLoss>" "<TipLos edit=\"yes\">0.03</TipLos>")
variant(duplicate "  <Radius edit=\"yes\">0.36</Radius>\r\n"
    "  <Radius edit=\"yes\">0.36</Radius>\r\n  <Radius edit=\"yes\">0.37</Radius>\r\n")
variant(missing "<TipLoss edit=\"yes\">0.03</TipLoss>\r\n" "")
variant(tag "0.82</Mass>\r\n" "0.82</Mass>\r\nstray > text\r\n")
variant(nesting "</TailRotor>" "</TailRotr>")
variant(unclosed "</project>\r\n" "")

set(E "error")
expect(3 "kinds/closing-tag.xml:9: ${E}: The closing tag </Mas> does not match the opening tag <Mass> [closing-tag]\n"
    "^$" --check kinds/closing-tag.xml en)
expect(3 "kinds/parts.xml:10: ${E}: Offset: The value \"0,-0.05\" has 2 parts, the format {f,f,f} asks for 3 [format-parts]\n"
    "^$" --check kinds/parts.xml en)
expect(3 "kinds/number.xml:12: ${E}: Pitch: Part 2 (\"1.1.1\") of \"-3,1.1.1\" is not a decimal number (format {f,f}: digits, one \".\", \"-\" only first) [format-number]\n"
    "^$" --check kinds/number.xml en)
expect(3 "kinds/integer.xml:11: ${E}: Blades: The value \"2.5\" is not an integer (format {i}: digits, \"-\" only first) [format-integer]\n"
    "^$" --check kinds/integer.xml en)
expect(3 "kinds/empty.xml:22: ${E}: Radius: The value is empty, the format {f} asks for numbers [format-empty]\n"
    "^$" --check kinds/empty.xml en)
set(unknown_out "kinds/unknown.xml:24: warning: The element TipLos is not documented [unknown-element]\nkinds/unknown.xml:24: warning: The documented element TipLoss is missing (the editor adds it in red) [missing-element]\n")
expect(0 "${unknown_out}" "^$" --check kinds/unknown.xml en)
string(REPLACE "warning:" "error:" strict_out "${unknown_out}")
expect(3 "${strict_out}" "^$" --check --strict kinds/unknown.xml en)
expect(0 "kinds/duplicate.xml:19: warning: The element Radius occurs again in MainRotor (first in line 18) [duplicate-element]\n"
    "^$" --check kinds/duplicate.xml en)
expect(0 "kinds/missing.xml:22: warning: The documented element TipLoss is missing (the editor adds it in red) [missing-element]\n"
    "^$" --check kinds/missing.xml en)
# German is the default, written as UTF-8.
expect(0 "kinds/missing.xml:22: warning: Das dokumentierte Element TipLoss fehlt (der Editor fügt es rot ein) [missing-element]\n"
    "^$" --check kinds/missing.xml)
expect(3 "kinds/tag.xml:10: ${E}: Tag error, a \"<\" without \">\" or the reverse: stray > text [tag]\n"
    "^$" --check kinds/tag.xml en)
expect(3 "kinds/nesting.xml:23: ${E}: The closing tag </TailRotr> does not close the open element project/TailRotor [nesting]\nkinds/nesting.xml:32: ${E}: The closing tag </project> does not close the open element project/TailRotor [nesting]\nkinds/nesting.xml:32: ${E}: Elements still open at the end of the file: project/TailRotor [unclosed]\n"
    "^$" --check kinds/nesting.xml en)
expect(3 "kinds/unclosed.xml:31: ${E}: Elements still open at the end of the file: project [unclosed]\n"
    "^$" --check kinds/unclosed.xml en)

# --- --check: folders, unreadable files, nothing written -----------------------------------
file(MAKE_DIRECTORY "${WORK}/kinds/sub" "${WORK}/kinds/backup")
file(COPY_FILE "${WORK}/kinds/closing-tag.xml" "${WORK}/kinds/sub/Upper.XML")
file(WRITE "${WORK}/kinds/backup/model.xml_120000.xml" "broken > file")
file(WRITE "${WORK}/kinds/notes.txt" "broken > file")
# Every file and folder below WORK, with the files' hashes.
function(snapshot out)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${WORK}/*")
    set(text "")
    foreach(f IN LISTS entries)
        set(h "folder")
        if(NOT IS_DIRECTORY "${f}")
            file(SHA256 "${f}" h)
        endif()
        string(APPEND text "${f}=${h}\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
snapshot(before)
expect(3 "*" "^$" --check kinds en)
string(REGEX MATCHALL "kinds/[^:]*:" files "${last_out}")
list(REMOVE_DUPLICATES files)
set(want_files closing-tag empty integer missing nesting number parts tag unclosed)
list(TRANSFORM want_files PREPEND "kinds/")
list(TRANSFORM want_files APPEND ".xml:")
list(APPEND want_files "kinds/sub/Upper.XML:")
# The warning-only files have findings too; clean files have none.
list(FILTER files EXCLUDE REGEX "duplicate|unknown")
if(NOT files STREQUAL want_files)
    message(FATAL_ERROR "files checked in the folder: ${files}\nexpected: ${want_files}")
endif()
if(last_out MATCHES "backup|notes")
    message(FATAL_ERROR "findings for files that are not to be checked:\n${last_out}")
endif()
# A file that cannot be read: exit 1, even when errors were found in others.
expect(1 "*" "nothing-here\\.xml" --check kinds nothing-here.xml en)
expect(1 "" "nothing-here\\.xml" --check nothing-here.xml en)
snapshot(after)
if(NOT before STREQUAL after)
    message(FATAL_ERROR "--check changed files (appl.ini?):\nbefore\n${before}\nafter\n${after}")
endif()
# A file reached more than once (through its folder and by name, through a link to it, through
# a link to its folder) is checked once, under the name it was first reached by.
file(CREATE_LINK "${WORK}/kinds/tag.xml" "${WORK}/tag-link.xml" SYMBOLIC)
file(CREATE_LINK "${WORK}/kinds" "${WORK}/kinds-link" SYMBOLIC)
function(tag_findings out)  # the findings of tag.xml in last_out, named kinds/tag.xml
    string(REGEX MATCHALL "\n(kinds/|kinds-link/)?tag(-link)?\\.xml:[^\n]*" lines
        "\n${last_out}")
    string(REGEX REPLACE "\n(kinds/|kinds-link/)?tag(-link)?\\.xml:" "\nkinds/tag.xml:" lines
        "${lines}")
    string(REPLACE ";" "" lines "${lines}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
expect(3 "*" "^$" --check kinds/tag.xml en)
tag_findings(tag_once)
if(tag_once STREQUAL "")
    message(FATAL_ERROR "no findings for kinds/tag.xml:\n${last_out}")
endif()
foreach(operands "kinds/tag.xml;kinds" "kinds/tag.xml;tag-link.xml;kinds-link/tag.xml"
        "kinds/tag.xml;kinds-link" "tag-link.xml;kinds")
    expect(3 "*" "^$" --check ${operands} en)
    tag_findings(tag_lines)
    if(NOT tag_lines STREQUAL tag_once)
        message(FATAL_ERROR "--check ${operands}: tag.xml not checked once:\n${last_out}")
    endif()
endforeach()

# --- --get -----------------------------------------------------------------------------------
expect(0 "0.82\n0.36\n0.06\nErste Zeile\\r\\nzweite Zeile\n" "^$"
    --get model.xml Mass MainRotor/Radius /project/TailRotor/Radius Notes)
expect(0 "*" "" --dump model.xml)
set(dump "${last_out}")
string(REGEX MATCH "(^|\n)([0-9]+)\t[01]\t[^\t]*\tMass\t" row "${dump}")
set(mass_row "${CMAKE_MATCH_2}")
string(REGEX MATCH "(^|\n)([0-9]+)\t[01]\t[^\t]*\tColorShape\t" row "${dump}")
set(colour_row "${CMAKE_MATCH_2}")
expect(0 "0.82\n0.8,0.1,0.1\n" "^$" --get model.xml "#${mass_row}" "#${colour_row}")
expect(3 "" "Position: \"Position\" matches 2 elements[^\n]*\n  MainRotor/Position  #[0-9]+  \\(line 17\\)\n  TailRotor/Position  #[0-9]+  \\(line 21\\)\n$"
    --get model.xml Mass Position en)

# --- --set -----------------------------------------------------------------------------------

# Refusals: the file stays as it was and gets no backup, whatever else was asked. Each case:
# the pattern of the error output, then the arguments behind the file ("de": in German).
foreach(case
        "write-protected \\(not edit=.yes.\\). --expert changes it|Author=Anna"
        "schreibgesch.+tzt \\(nicht edit=.yes.\\)|Author=Anna|de"
        "matches 2 elements|Mass=0.9|Position=1,2,3"
        "No element or row .Wingspan.|Mass=0.9|Wingspan=3"
        "is not a decimal number[^\n]*--force stores it anyway|Mass=abc"
        "cannot store: ☃ \\(U\\+2603\\)|ModelName=Falke ☃"
        "cannot store: ☃ \\(U\\+2603\\)|--force|--expert|ModelName=☃"
        "No element or row .#999.[^\n]*\n[^\n]*Mass: The value .1,2. has 2 parts|#999=1|Mass=1,2")
    string(REPLACE "|" ";" case "${case}")
    list(POP_FRONT case pattern)
    set(language en)
    if("de" IN_LIST case)
        list(REMOVE_ITEM case de)
        set(language "")
    endif()
    file(WRITE "${WORK}/model.xml" "${MODEL}")
    expect(3 "" "${pattern}" --set model.xml ${case} ${language})
    expect_bytes("${WORK}/model.xml" "${MODEL}" "refused ${case}")
    if(EXISTS "${WORK}/backup")
        message(FATAL_ERROR "refused ${case}: a backup was made")
    endif()
endforeach()

# A documented element that the file lacks is the window's to add.
file(COPY_FILE "${WORK}/kinds/missing.xml" "${WORK}/lacking.xml")
file(READ "${WORK}/lacking.xml" lacking_before HEX)
expect(3 "" "TipLoss: The file lacks the element .TipLoss.. adding missing elements is the editor's job"
    --set lacking.xml Mass=0.9 TipLoss=0.1 en)
file(READ "${WORK}/lacking.xml" lacking_after HEX)
if(NOT lacking_before STREQUAL lacking_after OR EXISTS "${WORK}/backup")
    message(FATAL_ERROR "a refused --set changed lacking.xml or made a backup")
endif()

# Done: only the values' bytes change, after a backup copy of the file as it was; a file whose
# name begins with "--" is reached behind "--"; write-protection and format give way to
# --expert and --force.
file(WRITE "${WORK}/--model.xml" "${MODEL}")
expect(0 "" "^$" --set --expert -- --model.xml Mass=0.9 MainRotor/Radius=0.4 "Author=Jörg €")
string(REPLACE ">0.82<" ">0.9<" want "${MODEL}")
string(REPLACE ">0.36<" ">0.4<" want "${want}")
string(ASCII 246 o_umlaut)  # Windows-1252
string(ASCII 128 euro)
string(REGEX REPLACE ">J.rgen Beispiel<" ">J${o_umlaut}rg ${euro}<" want "${want}")
expect_bytes("${WORK}/--model.xml" "${want}" "--set")
file(GLOB backups "${WORK}/backup/--model.xml_*.xml")
list(LENGTH backups count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one backup copy, found: ${backups}")
endif()
expect_bytes("${backups}" "${MODEL}" "the backup copy")
expect(0 "0.9\n" "^$" --get -- --model.xml Mass)

# Setting a value and then its old value again gives back the original bytes.
file(WRITE "${WORK}/model.xml" "${MODEL}")
foreach(case "Mass|7.25" "Offset|1,2,3" "Blades|4" "Pitch|-5,12.5" "ModelName|Neu, anders"
        "SoundFile|a.wav,b.wav" "MainRotor/Position|9,9,9" "TailRotor/Radius|0.1"
        "#${mass_row}|0.5" "#${colour_row}|0.5,0.5,0.5")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 value)
    expect(0 "*" "^$" --get model.xml "${name}")
    string(REGEX REPLACE "\n$" "" old "${last_out}")
    expect(0 "" "^$" --set model.xml "${name}=${value}")
    expect(0 "${value}\n" "^$" --get model.xml "${name}")
    expect(0 "" "^$" --set model.xml "${name}=${old}")
    expect_bytes("${WORK}/model.xml" "${MODEL}" "${name} set to ${value} and back to ${old}")
endforeach()

# A file that a write would not give back byte for byte is left alone: LF line ends.
string(REPLACE "\r\n" "\n" lf "${MODEL}")
file(WRITE "${WORK}/lf.xml" "${lf}")
expect(1 "" "lines end in LF alone" --set lf.xml Mass=0.9 en)
expect_bytes("${WORK}/lf.xml" "${lf}" "the LF file")
expect(0 "0.82\n" "^$" --get lf.xml Mass)

# --- unknown options: one line that says what is wrong ----------------------------------------
foreach(args "--chek;model.xml" "--check;--force;model.xml" "--set;model.xml;Mass")
    execute_process(COMMAND ${EXE} ${args} WORKING_DIRECTORY "${WORK}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^kovan-tavi: [^\n]+ \\(siehe --help\\)\n$")
        message(FATAL_ERROR "${args}: expected exit 2 and one line on stderr, got ${rc}:\n${err}")
    endif()
endforeach()
