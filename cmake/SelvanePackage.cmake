# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack` makes the zip of the portable folder everywhere and, on Linux with
# dpkg-deb, the Debian package of the installed layout (`cpack -G ZIP`,
# `cpack -G DEB` for one of them). The package's dependencies are worked out
# from the built program by dpkg-shlibdeps (dpkg-dev); the Qt plugins it
# loads at run time are named by hand, as no linker sees them.
set(CPACK_PACKAGE_NAME selvane)
set(CPACK_PACKAGE_VENDOR "Selvane developers")
set(CPACK_PACKAGE_CONTACT "Selvane developers <developers@selvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for radio-control handsets")
# One paragraph: its lines are joined by single line breaks (an empty line
# would start a paragraph of its own in the package's description).
set(CPACK_PACKAGE_DESCRIPTION
    "Selvane configures a family of radio-control handsets over the USB serial"
    "port they appear as: a live picture of the controls, stick calibration,"
    "every parameter page, parameter files, and the handset's radio module.")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.selvane.com/")
set(CPACK_PACKAGE_FILE_NAME "selvane-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-Qt${QT_VERSION_MAJOR}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

# One package per generator, each of one layout.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL portable)
set(CPACK_GENERATOR ZIP)
find_program(SELVANE_DPKG_DEB dpkg-deb)
if(UNIX AND NOT APPLE AND SELVANE_DPKG_DEB)
    list(APPEND CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME "selvane_${PROJECT_VERSION}_Qt${QT_VERSION_MAJOR}.deb")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(QT_VERSION_MAJOR EQUAL 5)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5svg5")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n, fonts-wqy-microhei")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-wqy-microhei")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake.in
               ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProject.cmake)
include(CPack)
