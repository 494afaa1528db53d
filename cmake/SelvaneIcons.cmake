# SPDX-License-Identifier: GPL-3.0-or-later
# The application icon in the hicolor theme, rendered from the logo the window
# uses (src/resources/logo/image/logo.svg):
#   <build>/icons/hicolor/<N>x<N>/apps/org.selvane.Selvane.png  for the usual sizes
#   <build>/icons/hicolor/scalable/apps/org.selvane.Selvane.svg
# With rsvg-convert the PNGs are rendered, else the checked-in renderings
# dist/linux/icons/<N>.png are copied (`selvane_render_icons` refreshes them;
# the rendered_images test checks their sizes).
set(SELVANE_ICON_SVG ${CMAKE_SOURCE_DIR}/src/resources/logo/image/logo.svg)
set(SELVANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(SELVANE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(SELVANE_RENDERED_ICON_DIR ${CMAKE_SOURCE_DIR}/dist/linux/icons)

set(_icons)
set(_refresh)
foreach(n IN LISTS SELVANE_ICON_SIZES)
    set(dir ${SELVANE_ICON_DIR}/hicolor/${n}x${n}/apps)
    set(dst ${dir}/${SELVANE_APP_ID}.png)
    if(RSVG_CONVERT)
        add_custom_command(OUTPUT ${dst}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${RSVG_CONVERT} -f png -w ${n} -h ${n} -o ${dst} ${SELVANE_ICON_SVG}
            DEPENDS ${SELVANE_ICON_SVG} VERBATIM)
        list(APPEND _refresh COMMAND ${RSVG_CONVERT} -f png -w ${n} -h ${n}
             -o ${SELVANE_RENDERED_ICON_DIR}/${n}.png ${SELVANE_ICON_SVG})
    else()
        add_custom_command(OUTPUT ${dst}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SELVANE_RENDERED_ICON_DIR}/${n}.png ${dst}
            DEPENDS ${SELVANE_RENDERED_ICON_DIR}/${n}.png VERBATIM)
    endif()
    list(APPEND _icons ${dst})
endforeach()
set(dst ${SELVANE_ICON_DIR}/hicolor/scalable/apps/${SELVANE_APP_ID}.svg)
add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SELVANE_ICON_SVG} ${dst}
    DEPENDS ${SELVANE_ICON_SVG} VERBATIM)
list(APPEND _icons ${dst})
add_custom_target(selvane_icons ALL DEPENDS ${_icons})
if(RSVG_CONVERT)
    add_custom_target(selvane_render_icons
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SELVANE_RENDERED_ICON_DIR} ${_refresh} VERBATIM)
endif()
