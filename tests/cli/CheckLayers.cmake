# Fails when a file of the core (platform, paramfile, catalogue, table, tools, without their qt/
# folders) or of the batch command line (cli) includes a Qt header or a header from app/, cli/
# (core only) or a qt/ folder.
# Usage: cmake -DSRC=<source folder> -P CheckLayers.cmake

set(core_dirs platform paramfile catalogue table tools)
set(violations "")

function(check_folder folder forbidden_regex)
    file(GLOB files "${SRC}/src/${folder}/*.h" "${SRC}/src/${folder}/*.cpp")
    foreach(f IN LISTS files)
        file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "${forbidden_regex}")
                file(RELATIVE_PATH rel "${SRC}" "${f}")
                set(violations "${violations}\n  ${rel}: ${line}")
            endif()
        endforeach()
    endforeach()
    set(violations "${violations}" PARENT_SCOPE)
endfunction()

# Qt headers: <Q...>, <Qt...>, <qglobal.h> and the like; project headers from app/ or qt/.
set(qt_or_ui "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|qt[A-Za-z]*/|q[a-z]+\\.h)|\"app/|/qt/|\"[a-z]+/qt/")
foreach(dir IN LISTS core_dirs)
    check_folder(${dir} "${qt_or_ui}|\"cli/")
endforeach()
check_folder(cli "${qt_or_ui}")

if(violations)
    message(FATAL_ERROR "Includes that break the layers:${violations}")
endif()
message(STATUS "Layers: the core and cli include no Qt, app/ or qt/ header")
