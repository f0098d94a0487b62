# --diff through the real executable, on the fixture model of tests/data/modelcheck: equal
# versions (also with other line ends and moved rows), each kind of difference in the order of
# the second file, --order, JSON, usage errors, files that cannot be read, and the newest
# backup copy after a --set.
# Needs -DEXE=<kovan-tavi> -DSRC=<source folder> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CliCommon.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/program")
set(DATA "${SRC}/tests/data/modelcheck")
file(COPY "${EXE}" "${DATA}/program/developer.tex" "${DATA}/program/developer_e.tex"
    DESTINATION "${WORK}/program")
get_filename_component(exe_name "${EXE}" NAME)
set(PROG "${WORK}/program/${exe_name}")
# file(READ) turns the fixture's CR LF into LF.
file(READ "${DATA}/model.xml" LF_MODEL)
string(REPLACE "\n" "\r\n" MODEL "${LF_MODEL}")


# text with each from replaced by the to behind it (pairs of arguments; "(nothing)" removes
# from), written to WORK/name.
function(variant name text)
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs from to)
        if(to STREQUAL "(nothing)")
            set(to "")
        endif()
        string(REPLACE "${from}" "${to}" replaced "${text}")
        if(replaced STREQUAL text)
            message(FATAL_ERROR "${name}: '${from}' is not in the text")
        endif()
        set(text "${replaced}")
    endwhile()
    file(WRITE "${WORK}/${name}" "${text}")
endfunction()

file(WRITE "${WORK}/model.xml" "${MODEL}")
file(WRITE "${WORK}/same.xml" "${MODEL}")
file(WRITE "${WORK}/lf.xml" "${LF_MODEL}")
# Equal: byte for byte, with LF line ends, and with rows moved.
expect(0 "" "^$" --diff model.xml same.xml)
expect(0 "" "^$" --diff model.xml lf.xml en)
variant(moved.xml "${MODEL}"
    "<Mass edit=\"yes\" group=\"0\">0.82</Mass>\r\n" "(nothing)"
    "<Hitch />" "<Mass edit=\"yes\" group=\"0\">0.82</Mass>\r\n<Hitch />")
expect(0 "" "^$" --diff model.xml moved.xml)
expect(1 "> Mass: line 9 -> line 30\n" "^$" --diff model.xml --order moved.xml en)
expect(1 "> Mass: Zeile 9 -> Zeile 30\n" "^$" --diff --order model.xml moved.xml)

# Each kind, in the order of the second file; what only the first has after the element it
# follows there.
variant(changed.xml "${MODEL}"
    ">0.82<" ">0.9<"
    "<Color edit=\"yes\" group=\"1\">0.2,0.2,0.2</Color>"
    "<Color edit=\"no\" group=\"1\">0.2,0.2,0.2</Color>"
    "<Offset edit=\"yes\">0,-0.05,0</Offset>\r\n" "(nothing)"
    "zweite Zeile</Notes>" "dritte Zeile</Notes>"
    "<Hitch />" "<Hitch />\r\n<Wingspan edit=\"yes\">1.2</Wingspan>"
    "<Area>0.02</Area>" "<Area>0.03</Area>")
set(want "~ Color[2]@edit: yes -> no\n"
    "~ Mass: 0.82 -> 0.9\n"
    "- Offset: 0,-0.05,0\n"
    "~ Notes: Erste Zeile\\r\\nzweite Zeile -> Erste Zeile\\r\\ndritte Zeile\n"
    "~ Face[2]/Area: 0.02 -> 0.03\n"
    "+ Wingspan: 1.2\n")
string(CONCAT want ${want})
expect(1 "${want}" "^$" --diff model.xml changed.xml en)
# The other way round: what was added is what the second lacks.
expect(1 "*" "^$" --diff changed.xml model.xml en)
if(NOT last_out MATCHES "\n- Wingspan: 1.2\n$" OR NOT last_out MATCHES "\\+ Offset: 0,-0.05,0\n")
    message(FATAL_ERROR "--diff changed.xml model.xml:\n${last_out}")
endif()
# Windows-1252 text comes out as UTF-8.
string(ASCII 233 e_acute)
variant(author.xml "${MODEL}" "Beispiel</Author>" "Beispi${e_acute}l</Author>")
expect(1 "~ Author: Jürgen Beispiel -> Jürgen Beispiél\n" "^$" --diff model.xml author.xml)

# Usage errors and files that cannot be read.
expect(2 "" "falsche Zahl von Argumenten f[^ ]*r --diff" --diff model.xml)
expect(2 "" "wrong number of arguments for --diff" --diff model.xml same.xml lf.xml en)
expect(2 "" "unknown option --strict" --diff --strict model.xml same.xml en)
expect(3 "" "nothing\\.xml" --diff model.xml nothing.xml en)
expect(3 "" "nothing\\.xml" --diff nothing.xml model.xml en)
string(ASCII 255 254 bom)
file(WRITE "${WORK}/utf16.xml" "${bom}<project>")
expect(3 "" "utf16\\.xml: .*UTF-16" --diff model.xml utf16.xml en)
expect(3 "" "no backup copy" --diff model.xml backup en)

# After a --set, the newest backup copy holds the value before it.
expect(0 "" "^$" --set model.xml Mass=0.9 en)
expect(0 "" "^$" --set model.xml Mass=0.95 en)
expect(1 "~ Mass: 0.95 -> 0.9\n" "compared with [^\n]*backup/model\\.xml_[^\n]*\\.xml\n$"
    --diff model.xml backup en)

# JSON: one document.
expect(1 "*" "^$" --diff --format json model.xml changed.xml en)
foreach(part "^{\"first\":\"model.xml\",\"second\":\"changed.xml\",\"equal\":false,"
        "{\"kind\":\"attribute\",\"path\":\"Color\\[2\\]\",\"attribute\":\"edit\",\"first\":\"yes\",\"second\":\"no\",\"firstLine\":6,\"secondLine\":6}"
        "{\"kind\":\"only-first\",\"path\":\"Offset\",\"first\":\"0,-0.05,0\",\"second\":null,\"firstLine\":10,\"secondLine\":null}"
        "\"first\":\"Erste Zeile\\\\r\\\\nzweite Zeile\""
        "]}\n$")
    if(NOT last_out MATCHES "${part}")
        message(FATAL_ERROR "--format json: no '${part}' in\n${last_out}")
    endif()
endforeach()
expect(0 "{\"first\":\"model.xml\",\"second\":\"model.xml\",\"equal\":true,\"differences\":[]}\n"
    "^$" --diff --format json model.xml model.xml)
