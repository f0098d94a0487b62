# Installation into one folder that the user owns:
#   cmake --install build --prefix ~/KovanTavi
# The program reads its documentation and keeps its settings ("appl.ini") beside its own
# executable, so everything goes into the top of that folder and the folder must stay
# writable; a system prefix such as /usr/local would leave the settings unwritable.
#
#   PREFIX/kovan-tavi                          the program
#   PREFIX/kovan-tavi-cli                      its batch commands without Qt (for scripts and CI)
#   PREFIX/developer.tex, developer_e.tex, help.txt
#   PREFIX/kovan-tavi.svg                      the icon
#   PREFIX/org.kovantavi.KovanTavi.desktop     desktop entry, Exec = the absolute program path
#   PREFIX/examples/Falke/                     the sample model
#
# scripts/install-desktop.sh PREFIX then adds the entry and the icon to the desktop menu.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/KovanTavi"
        CACHE PATH "The folder Kovan Tavi is installed into (it keeps its settings there)" FORCE)
endif()

set(KT_DESKTOP_ID org.kovantavi.KovanTavi)

# Qt outside the system's library folders is found from the installed program as well.
# The build-tree program gets the same search path at link time: otherwise CMake pads its path
# with empty entries to rewrite it at install, and an empty entry makes the loader look in the
# current folder.
set_target_properties(kovan-tavi PROPERTIES INSTALL_RPATH_USE_LINK_PATH TRUE
                                            BUILD_WITH_INSTALL_RPATH TRUE)

install(TARGETS kovan-tavi kovan-tavi-cli RUNTIME DESTINATION .)
list(TRANSFORM KT_DOC_FILES PREPEND "${KT_DOC_SOURCE_DIR}/" OUTPUT_VARIABLE kt_doc_paths)
install(FILES ${kt_doc_paths} DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kovan-tavi.svg DESTINATION .)
install(DIRECTORY ${KT_SAMPLE_DIR}/ DESTINATION examples)

install(CODE "
    set(KT_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/${KT_DESKTOP_ID}.desktop.in\")
    set(KT_DESKTOP_FILE \"${KT_DESKTOP_ID}.desktop\")
    set(KT_EXE_NAME \"$<TARGET_FILE_NAME:kovan-tavi>\")
    set(KT_ICON_FILE \"kovan-tavi.svg\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/packaging/InstallDesktopEntry.cmake)
