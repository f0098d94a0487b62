# What scripts and CI rely on, through the real executable: refused files are refused by every
# batch command, typos open no window, --get output goes back into --set, missing or unusable
# documentation and files without a root element fail the check, findings sit where they
# belong, machine-readable output, standard input, element listings and descriptions, and
# English runs that say nothing in German.
# Needs -DEXE=<kovan-tavi> -DSRC=<source folder> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CliCommon.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/program" "${WORK}/bare" "${WORK}/emptydoc" "${WORK}/sample")
set(DATA "${SRC}/tests/data/modelcheck")
get_filename_component(exe_name "${EXE}" NAME)
file(COPY "${EXE}" "${DATA}/program/developer.tex" "${DATA}/program/developer_e.tex"
    DESTINATION "${WORK}/program")
file(COPY "${EXE}" DESTINATION "${WORK}/bare")
file(COPY "${EXE}" DESTINATION "${WORK}/emptydoc")
file(COPY "${EXE}" "${SRC}/examples/documentation/developer.tex"
    "${SRC}/examples/documentation/developer_e.tex" DESTINATION "${WORK}/sample")
set(PROG "${WORK}/program/${exe_name}")
file(READ "${DATA}/model.xml" MODEL)
string(REPLACE "\n" "\r\n" MODEL "${MODEL}")
file(WRITE "${WORK}/model.xml" "${MODEL}")

# --- files the editor refuses are refused by every batch command, for the same reason ------
# UTF-16 by its byte-order mark (CMake writes no NUL bytes; the mark alone is refused too), and
# text after a byte 26.
string(ASCII 255 ff)
string(ASCII 254 fe)
file(WRITE "${WORK}/u16.xml" "${ff}${fe}${MODEL}")
string(ASCII 26 ctrl_z)
string(REPLACE "<Offset" "${ctrl_z}\r\n<Offset" eof_model "${MODEL}")
file(WRITE "${WORK}/eof.xml" "${eof_model}")
file(READ "${WORK}/u16.xml" u16_before HEX)

expect(3 "u16.xml:1: error: The editor does not open this file: The file is written in UTF-16 and is not opened: saved, it would no longer be readable. [not-opened]\n"
    "^$" --check u16.xml en)
expect(3 "eof.xml:10: error: The editor does not open this file: The file holds more text after a character 26 (Ctrl+Z) in line 10 and is not opened: saving it would lose everything after that character. [not-opened]\n"
    "^$" --check eof.xml en)
foreach(file u16 eof)
    expect(1 "" "(UTF-16|character 26)" --get ${file}.xml Mass en)
    expect(1 "" "(UTF-16|character 26)" --set ${file}.xml Mass=0.9 en)
endforeach()
expect_bytes("${WORK}/eof.xml" "${eof_model}" "a refused --set")
file(READ "${WORK}/u16.xml" u16_after HEX)
if(NOT u16_before STREQUAL u16_after OR EXISTS "${WORK}/backup")
    message(FATAL_ERROR "a refused --set changed u16.xml or made a backup")
endif()

# --- a typo opens no window: one line, exit 2 -----------------------------------------------
foreach(args "-V" "-v;en" "check;model.xml" "model.xml;-e")
    expect(2 "" "^kovan-tavi: [^\n]+ \\(see --help\\)\n$|^kovan-tavi: [^\n]+ \\(siehe --help\\)\n$"
        ${args})
endforeach()
expect(2 "" "^kovan-tavi: unknown option -V \\(see --help\\)\n$" -V en)
expect(2 "" "^kovan-tavi: unknown option --chek \\(see --help\\)\n$" --chek model.xml en)
expect(0 "*" "^$" --version)
if(NOT last_out MATCHES "^kovan-tavi [0-9.]+\n$")
    message(FATAL_ERROR "--version: one line expected, got:\n${last_out}")
endif()

# --- --get output goes back into --set -------------------------------------------------------
expect(0 "Jürgen Beispiel\n" "^$" --get model.xml Author)
string(REGEX REPLACE "\n$" "" author "${last_out}")
expect(0 "" "^$" --set --expert model.xml "Author=Jörg \\ a\tb")
expect(0 "Jörg \\ a\tb\n" "^$" --get model.xml Author)
expect(0 "" "^$" --set --expert model.xml "Author=${author}")
expect_bytes("${WORK}/model.xml" "${MODEL}" "--get output set again")
file(REMOVE_RECURSE "${WORK}/backup")

# --- documentation that cannot be used, files without a root element --------------------------
expect_prog("${WORK}/bare/${exe_name}" 1 "" "^kovan-tavi: No documentation [^\n]*\n$"
    --check model.xml en)
string(ASCII 1 2 3 255 binary)
foreach(doc "" "hello\n" "${binary}")
    file(WRITE "${WORK}/emptydoc/developer.tex" "${doc}")
    file(WRITE "${WORK}/emptydoc/developer_e.tex" "${doc}")
    expect_prog("${WORK}/emptydoc/${exe_name}" 1 "" "describes no element" --check model.xml en)
endforeach()
file(WRITE "${WORK}/empty.xml" "")
file(WRITE "${WORK}/hello.xml" "hello\r\n")
expect(3 "empty.xml:1: error: The file has no root element (such as <project>) [no-root]\n"
    "^$" --check empty.xml en)
expect(3 "hello.xml:1: error: The file has no root element (such as <project>) [no-root]\n"
    "^$" --check hello.xml en)

# --- a missing element is reported after the element before it in the documentation ----------
file(READ "${SRC}/examples/Models/Falke/Falke.xml" falke)
string(REGEX REPLACE "[^\n]*<Mass[^\n]*\n" "" no_mass "${falke}")
file(WRITE "${WORK}/no-mass.xml" "${no_mass}")
expect_prog("${WORK}/sample/${exe_name}" 0 "*" "^$" --check no-mass.xml en)
string(REGEX MATCH "no-mass.xml:([0-9]+): warning: The documented element Mass is missing"
    found "${last_out}")
if(NOT found)
    message(FATAL_ERROR "no missing Mass in:\n${last_out}")
endif()
# Mass follows Version (line 18) in the documentation.
if(NOT found MATCHES "^no-mass.xml:18:")
    message(FATAL_ERROR "the missing Mass is reported far from where it belongs: ${found}")
endif()

# --- small ones ---------------------------------------------------------------------------------
expect(3 "" "Mass: Two values for one element \\(also named as Mass\\)"
    --set model.xml Mass=0.9 Mass=1.0 en)
expect_bytes("${WORK}/model.xml" "${MODEL}" "two values for one element")
expect(3 "" "#0: The row is no element of the file \\(\\?xml\\)" --set model.xml "#0=1" en)
file(MAKE_DIRECTORY "${WORK}/tree/sub")
string(REPLACE "0.82</Mass>" "0.82</Mas>" broken "${MODEL}")
file(WRITE "${WORK}/tree/sub/a.xml" "${broken}")
file(CREATE_LINK "${WORK}/tree/sub" "${WORK}/tree/linked" SYMBOLIC)
expect(3 "tree/sub/a.xml:9: error: The closing tag </Mas> does not match the opening tag <Mass> [closing-tag]\n"
    "^kovan-tavi: tree/linked: a linked folder, it is not checked\n$"
    --check tree tree/sub/a.xml ./tree/sub/a.xml en)
file(WRITE "${WORK}/tree/line\nbreak.xml" "${broken}")
expect(3 "*" "" --check "tree/line\nbreak.xml" en)
if(NOT last_out STREQUAL "tree/line\\nbreak.xml:9: error: The closing tag </Mas> does not match the opening tag <Mass> [closing-tag]\n")
    message(FATAL_ERROR "a line break in a file name splits the finding:\n${last_out}")
endif()
file(REMOVE_RECURSE "${WORK}/tree")

# --- machine-readable output ------------------------------------------------------------------
file(WRITE "${WORK}/two.xml" "${broken}")
string(REPLACE "<TipLoss edit=\"yes\">0.03</TipLoss>\r\n" "" two "${broken}")
file(WRITE "${WORK}/two.xml" "${two}")
expect(3 "*" "^$" --check --format json two.xml en)
string(REGEX MATCHALL "[^\n]+" records "${last_out}")
list(LENGTH records count)
if(NOT count EQUAL 2)
    message(FATAL_ERROR "--format json: two records expected:\n${last_out}")
endif()
list(GET records 0 first)
string(JSON path GET "${first}" path)
string(JSON line GET "${first}" line)
string(JSON severity GET "${first}" severity)
string(JSON kind GET "${first}" kind)
string(JSON text GET "${first}" message)
if(NOT "${path}|${line}|${severity}|${kind}|${text}" STREQUAL
        "two.xml|9|error|closing-tag|The closing tag </Mas> does not match the opening tag <Mass>")
    message(FATAL_ERROR "--format json: ${first}")
endif()
expect(3 "::error file=two.xml,line=9,title=closing-tag::The closing tag </Mas> does not match the opening tag <Mass>\n::warning file=two.xml,line=22,title=missing-element::The documented element TipLoss is missing (the editor adds it in red)\n"
    "^$" --check --format github two.xml en)
expect(3 "two.xml:9: error: The closing tag </Mas> does not match the opening tag <Mass> [closing-tag]\n"
    "^$" --check --strict --ignore missing-element two.xml en)
expect(0 "" "^$" --check --strict --ignore missing-element,closing-tag two.xml en)
expect(2 "" "unknown kind \"missing\" for --ignore" --check --ignore missing two.xml en)
expect(0 "*" "^$" --get --format json model.xml Author Notes)
string(REGEX MATCHALL "[^\n]+" records "${last_out}")
list(GET records 0 author_json)
list(GET records 1 notes_json)
string(JSON author_value GET "${author_json}" value)
string(JSON notes_value GET "${notes_json}" value)
string(JSON notes_path GET "${notes_json}" address)
if(NOT author_value STREQUAL "Jürgen Beispiel" OR NOT notes_value STREQUAL "Erste Zeile\r\nzweite Zeile"
        OR NOT notes_path STREQUAL "Notes")
    message(FATAL_ERROR "--get --format json:\n${last_out}")
endif()
expect(0 "*" "" --dump --format json model.xml)
string(REGEX MATCHALL "[^\n]+" records "${last_out}")
foreach(record IN LISTS records)
    string(JSON caption GET "${record}" caption)
    if(caption STREQUAL "Author")
        string(JSON value GET "${record}" value)
        string(JSON checked GET "${record}" checked)
        if(NOT value STREQUAL "Jürgen Beispiel" OR NOT checked STREQUAL "OFF")
            message(FATAL_ERROR "--dump --format json: ${record}")
        endif()
    endif()
endforeach()

# --- standard input -----------------------------------------------------------------------------
file(WRITE "${WORK}/stdin.xml" "${broken}")
execute_process(COMMAND "${PROG}" --check --stdin-name Falke.xml - en
    INPUT_FILE "${WORK}/stdin.xml" WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 3 OR NOT out STREQUAL "Falke.xml:9: error: The closing tag </Mas> does not match the opening tag <Mass> [closing-tag]\n")
    message(FATAL_ERROR "--check - : exit ${rc}\n${out}${err}")
endif()
execute_process(COMMAND "${PROG}" --check - en INPUT_FILE "${WORK}/model.xml"
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 20)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "--check - of a clean model: exit ${rc}\n${out}${err}")
endif()

# --- element listing and descriptions -----------------------------------------------------------
expect(0 "*" "^$" --paths model.xml)
# Addresses with an index for names that repeat; values in UTF-8.
foreach(line "\nMass\t#[0-9]+\t9\t0.82\n" "\nTailRotor/Radius\t#[0-9]+\t22\t0.06\n"
        "\nAuthor\t#[0-9]+\t8\tJürgen Beispiel\n" "\nColor\\[2\\]\t#[0-9]+\t6\t0.2,0.2,0.2\n"
        "\nFace\\[2\\]/Area\t#[0-9]+\t29\t0.02\n")
    if(NOT last_out MATCHES "${line}")
        message(FATAL_ERROR "--paths: no line matching '${line}' in:\n${last_out}")
    endif()
endforeach()
expect(0 "*" "^$" --paths --format json model.xml)
string(REGEX MATCHALL "[^\n]+" records "${last_out}")
# The root first, then its first child.
list(GET records 1 first)
string(JSON first_path GET "${first}" address)
string(JSON first_line GET "${first}" line)
if(NOT first_path STREQUAL "ColorShape[1]" OR NOT first_line EQUAL 3)
    message(FATAL_ERROR "--paths --format json: ${first}")
endif()
expect(0 "Mass\nformat: {f}\ngroup: Model\nMass in kg.\n" "^$" --describe mass en)
expect(3 "" "The documentation describes no element Wingspan" --describe Wingspan en)

# --- the bundled sample passes --strict with the missing elements left to the editor -----------
expect_prog("${WORK}/sample/${exe_name}" 0 "" "^$"
    --check --strict --ignore missing-element "${SRC}/examples/Models" en)

# --- every batch error in English says nothing in German ---------------------------------------
set(all_output "")
foreach(args
        "--check;u16.xml;eof.xml;empty.xml;nothing.xml;en"
        "--get;u16.xml;Mass;en" "--get;model.xml;Wingspan;Position;en" "--get;nothing.xml;Mass;en"
        "--set;model.xml;Mass=abc;Author=x;Wingspan=1;#0=1;Mass=0.9;en"
        "--set;model.xml;ModelName=;Notes=a<b;en" "--set;eof.xml;Mass=1;en"
        "--dump;u16.xml;en" "--dump;nothing.xml;en" "--dump;.;en" "--paths;eof.xml;en"
        "--describe;Wingspan;en" "--normalise;u16.xml;en"
        "-V;en" "--chek;en" "--check;--format;xml;a.xml;en" "--check;--ignore;x;a.xml;en"
        "--get;--format;github;a;b;en" "--set;a.xml;Mass;en" "--dump;en;en")
    execute_process(COMMAND "${PROG}" ${args} WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    string(APPEND all_output "${out}${err}")
endforeach()
foreach(args "--check;model.xml;en" "--describe;x;en")
    execute_process(COMMAND "${WORK}/bare/${exe_name}" ${args} WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    string(APPEND all_output "${out}${err}")
endforeach()
# Words and letters that give German away (the file's own contents aside).
string(REPLACE "Jürgen" "" all_output "${all_output}")
string(REGEX MATCHALL "[äöüßÄÖÜ]|[ (](nicht|Datei|Zeile|Fehler|Wert|wird|kein|keine|fehlt|der|die|das|und|ist)[ ,.:;)]"
    german "${all_output}")
if(german)
    message(FATAL_ERROR "German in English runs (${german}):\n${all_output}")
endif()
