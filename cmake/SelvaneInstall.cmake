# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` lays out a folder that runs as it is, wherever it is copied:
#   selvane(.exe), the help texts (*.ini), config/ (model files, module file,
#   style sheet, an example port.xml), image/, translations/, empty temp/ and log/,
#   and on Windows the Qt libraries and plugins it loads, put there by Qt's own
#   windeployqt. On Linux the system's Qt is used.
# `cpack` zips that folder: the release artefact.
install(TARGETS selvane RUNTIME DESTINATION .)
# config/ comes from the sources: the build's copy may hold a port.xml that
# ./dev run pointed at the emulator.
install(DIRECTORY ${SELVANE_ASSET_DIR}/config ${SELVANE_BIN_DIR}/image ${SELVANE_BIN_DIR}/translations
        DESTINATION .)
install(FILES ${SELVANE_HELP_FILES} ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)
install(DIRECTORY DESTINATION temp)
install(DIRECTORY DESTINATION log)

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
        endif()")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME selvane)
set(CPACK_PACKAGE_VENDOR "Selvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for radio-control handsets")
set(CPACK_PACKAGE_FILE_NAME "selvane-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-Qt${QT_VERSION_MAJOR}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
