# Fails when a source file includes a project header from a folder above its own, or when a
# file of the core or of the batch command line includes a Qt header.
# Usage: cmake -DSRC=<source folder> -P CheckLayers.cmake
#
# The layers, lowest first. A folder may include its own headers and those of the folders
# listed for it; docs/architecture.md explains the order.
set(layers
    platform
    paramfile
    catalogue
    table
    tools
    document
    cli
    platform/qt
    table/qt
    app)
set(allowed_platform "platform")
set(allowed_paramfile "platform;paramfile")
set(allowed_catalogue "${allowed_paramfile};catalogue")
set(allowed_table "${allowed_catalogue};table")
set(allowed_tools "${allowed_table};tools")
set(allowed_document "${allowed_tools};document")
set(allowed_cli "${allowed_document};cli")
set(allowed_platform/qt "platform;platform/qt")
set(allowed_table/qt "${allowed_document};platform/qt;table/qt")
set(allowed_app "${allowed_cli};platform/qt;table/qt;app")
# Folders that make up the core library and the batch command line: no Qt header there.
set(std_only platform paramfile catalogue table tools document cli)

set(violations "")
set(files_seen 0)

# The folder of a project include ("table/qt/RowTableModel.h" -> "table/qt"), "" for none.
function(include_folder header out)
    if(header MATCHES "^(.+)/[^/]+$")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

foreach(folder IN LISTS layers)
    file(GLOB files "${SRC}/src/${folder}/*.h" "${SRC}/src/${folder}/*.cpp")
    list(FIND std_only "${folder}" std_index)
    foreach(f IN LISTS files)
        math(EXPR files_seen "${files_seen} + 1")
        file(RELATIVE_PATH rel "${SRC}" "${f}")
        file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
                include_folder("${CMAKE_MATCH_1}" target)
                if(target STREQUAL "")
                    continue()
                endif()
                list(FIND allowed_${folder} "${target}" ok)
                if(ok EQUAL -1)
                    list(APPEND violations "${rel} (${folder}) includes ${target}/: ${line}")
                endif()
            elseif(std_index GREATER -1 AND
                   line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[A-Za-z]*/|q[a-z]+\\.h)")
                list(APPEND violations "${rel} (${folder}) includes a Qt header: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

# A source folder outside the table has no rule: it must be placed before it is used.
file(GLOB_RECURSE all_sources RELATIVE "${SRC}/src" "${SRC}/src/*.h" "${SRC}/src/*.cpp")
foreach(f IN LISTS all_sources)
    get_filename_component(dir "${f}" DIRECTORY)
    list(FIND layers "${dir}" known)
    if(known EQUAL -1)
        list(APPEND violations "src/${f}: its folder ${dir}/ has no place among the layers")
    endif()
endforeach()

if(files_seen EQUAL 0)
    message(FATAL_ERROR "No source files under ${SRC}/src")
endif()
if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes that break the layers:\n  ${text}")
endif()
message(STATUS "Layers: ${files_seen} files include only their own folder and the ones below")
