# Install-time step of cmake/Install.cmake: writes the desktop entry of the installed folder
# with the absolute path of the executable, known only now (cmake --install --prefix may name
# any folder). Expects KT_DESKTOP_TEMPLATE, KT_DESKTOP_FILE, KT_EXE_NAME and KT_ICON_FILE.

# The installed folder as the desktop will see it (without DESTDIR, made absolute).
get_filename_component(kt_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
string(REGEX REPLACE "/+$" "" kt_prefix "${kt_prefix}")
if(kt_prefix MATCHES "[\n\r\t]")
    message(FATAL_ERROR "The install folder must not contain control characters: ${kt_prefix}")
endif()
set(kt_exe "${kt_prefix}/${KT_EXE_NAME}")

# A value of type string escapes "\" as "\\".
function(kt_desktop_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The program of an Exec line: quoted when it holds a reserved character, with ", `, $ and \
# escaped inside the quotes; "%" doubled so it is never read as a field code; then escaped
# as a string value.
function(kt_desktop_exec out program)
    set(arg "${program}")
    if(arg MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
        string(REPLACE "\\" "\\\\" arg "${arg}")
        string(REPLACE "\"" "\\\"" arg "${arg}")
        string(REPLACE "`" "\\`" arg "${arg}")
        string(REPLACE "$" "\\$" arg "${arg}")
        set(arg "\"${arg}\"")
    endif()
    string(REPLACE "%" "%%" arg "${arg}")
    kt_desktop_string(arg "${arg}")
    set(${out} "${arg}" PARENT_SCOPE)
endfunction()

kt_desktop_exec(KT_DESKTOP_EXEC "${kt_exe}")
kt_desktop_string(KT_DESKTOP_TRYEXEC "${kt_exe}")
kt_desktop_string(KT_DESKTOP_ICON "${kt_prefix}/${KT_ICON_FILE}")

set(kt_target "$ENV{DESTDIR}${kt_prefix}/${KT_DESKTOP_FILE}")
message(STATUS "Installing: ${kt_target}")
configure_file("${KT_DESKTOP_TEMPLATE}" "${kt_target}" @ONLY NEWLINE_STYLE UNIX)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${kt_target}")
