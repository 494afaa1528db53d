# SPDX-License-Identifier: GPL-3.0-or-later
# Two layouts of the same program; it finds its shipped files in either.
#
# Portable (Windows, and the zip everywhere): one folder that runs as it is,
# wherever it is copied: selvane(.exe), the help texts (*.ini), config/ (model
# files, module file, style sheet, an example port.xml), image/,
# translations/, empty temp/ and log/, and on Windows the Qt libraries and
# plugins it loads, put there by Qt's own windeployqt.
#
# Installed (Linux `cmake --install`, the Debian package): the usual
# directories, read-only for the user: bin/selvane, share/selvane/ (what the
# portable folder holds beside the executable), the desktop file, the icons,
# the AppStream metainfo and the man page. What the program writes goes to the
# user's own folders then.
#
# On Linux the portable layout is the component "portable", left out of a
# plain `cmake --install` (`--component portable` lays it out); `cpack` makes
# the zip from it and the Debian package from the installed layout.

# selvane_install_layout(COMPONENT BINDIR DATADIR [EXCLUDE_FROM_ALL])
function(selvane_install_layout component bindir datadir)
    set(opts COMPONENT ${component} ${ARGN})
    install(TARGETS selvane RUNTIME DESTINATION ${bindir} ${opts})
    # config/ comes from the sources: the build's copy may hold a port.xml that
    # ./dev run pointed at the emulator.
    install(DIRECTORY ${SELVANE_ASSET_DIR}/config ${SELVANE_BIN_DIR}/image
                      ${SELVANE_BIN_DIR}/translations
            DESTINATION ${datadir} ${opts})
    install(FILES ${SELVANE_HELP_FILES} DESTINATION ${datadir} ${opts})
endfunction()

if(WIN32 OR APPLE)
    set(_portable_opts)
else()
    set(_portable_opts EXCLUDE_FROM_ALL)
endif()
selvane_install_layout(portable . . ${_portable_opts})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT portable ${_portable_opts})
install(DIRECTORY DESTINATION temp COMPONENT portable ${_portable_opts})
install(DIRECTORY DESTINATION log COMPONENT portable ${_portable_opts})

if(NOT (WIN32 OR APPLE))
    # Debian's documentation rules: the man page and the changelog compressed
    # (changelog.gz, as for a native package), and a copyright file.
    find_program(SELVANE_GZIP gzip REQUIRED)
    set(_doc ${CMAKE_BINARY_DIR}/doc)
    configure_file(${SELVANE_DESKTOP_DIR}/changelog.in ${_doc}/changelog @ONLY)
    foreach(_in ${SELVANE_DESKTOP_DIR}/selvane.1 ${_doc}/changelog)
        get_filename_component(_name ${_in} NAME)
        add_custom_command(OUTPUT ${_doc}/${_name}.gz
            COMMAND ${CMAKE_COMMAND} -DGZIP=${SELVANE_GZIP} -DIN=${_in} -DOUT=${_doc}/${_name}.gz
                    -P ${CMAKE_SOURCE_DIR}/cmake/Gzip.cmake
            DEPENDS ${_in} ${CMAKE_SOURCE_DIR}/cmake/Gzip.cmake VERBATIM)
        list(APPEND _doc_files ${_doc}/${_name}.gz)
    endforeach()
    add_custom_target(selvane_docs ALL DEPENDS ${_doc_files})

    selvane_install_layout(system ${CMAKE_INSTALL_BINDIR} ${SELVANE_INSTALL_DATADIR})
    set(_system COMPONENT system)
    install(FILES ${SELVANE_DESKTOP_DIR}/${SELVANE_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${_system})
    install(FILES ${SELVANE_DESKTOP_DIR}/${SELVANE_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${_system})
    install(FILES ${_doc}/selvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 ${_system})
    install(DIRECTORY ${SELVANE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons ${_system})
    install(FILES ${SELVANE_DESKTOP_DIR}/copyright ${_doc}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/selvane ${_system})
endif()

if(WIN32)
    # windeployqt sits beside qmake in every Qt 5 and Qt 6 for Windows. It copies
    # the Qt DLLs and the plugins the executable needs (platform, styles, image
    # formats); the SVG module is named because only its plugin loads it. Qt's
    # own catalogues are left out: translations/ holds ours alone.
    set(SELVANE_WINDEPLOYQT "$<TARGET_FILE_DIR:Qt${QT_VERSION_MAJOR}::qmake>/windeployqt.exe")
    install(CODE "
        set(_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        execute_process(COMMAND \"${SELVANE_WINDEPLOYQT}\" --dir \"\${_dir}\" --svg
                                --no-translations \"\${_dir}/selvane.exe\"
                        RESULT_VARIABLE _rc)
        if(_rc)
            message(FATAL_ERROR \"windeployqt failed (\${_rc})\")
        endif()" COMPONENT portable)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/SelvanePackage.cmake)
