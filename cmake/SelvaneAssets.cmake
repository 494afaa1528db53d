# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the files that ship beside the executable:
#   assets/config/*      -> bin/config/
#   assets/help/*.ini    -> bin/            (help texts sit in the application folder itself)
#   assets/image/*.svg   -> bin/image/*.png (rendered at the SVG's own size where
#                           rsvg-convert exists, else the checked-in rendering
#                           assets/image/rendered/*.png; `selvane_render_images`
#                           refreshes those, the asset check test compares them)
#   assets/image/*.png   -> bin/image/
#   empty bin/temp and bin/log
find_program(RSVG_CONVERT rsvg-convert)

file(GLOB SELVANE_CONFIG_FILES CONFIGURE_DEPENDS ${SELVANE_ASSET_DIR}/config/*)
file(GLOB SELVANE_HELP_FILES CONFIGURE_DEPENDS ${SELVANE_ASSET_DIR}/help/*.ini)
file(GLOB SELVANE_IMAGE_SVGS CONFIGURE_DEPENDS ${SELVANE_ASSET_DIR}/image/*.svg)
file(GLOB SELVANE_IMAGE_PNGS CONFIGURE_DEPENDS ${SELVANE_ASSET_DIR}/image/*.png)

set(_outputs)
foreach(f IN LISTS SELVANE_CONFIG_FILES)
    get_filename_component(n ${f} NAME)
    add_custom_command(OUTPUT ${SELVANE_BIN_DIR}/config/${n}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${SELVANE_BIN_DIR}/config/${n}
        DEPENDS ${f} VERBATIM)
    list(APPEND _outputs ${SELVANE_BIN_DIR}/config/${n})
endforeach()
foreach(f IN LISTS SELVANE_HELP_FILES SELVANE_IMAGE_PNGS)
    get_filename_component(n ${f} NAME)
    if(f IN_LIST SELVANE_IMAGE_PNGS)
        set(dst ${SELVANE_BIN_DIR}/image/${n})
    else()
        set(dst ${SELVANE_BIN_DIR}/${n})
    endif()
    add_custom_command(OUTPUT ${dst}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${dst}
        DEPENDS ${f} VERBATIM)
    list(APPEND _outputs ${dst})
endforeach()
set(_rendered_dir ${SELVANE_ASSET_DIR}/image/rendered)
set(_refresh)
foreach(f IN LISTS SELVANE_IMAGE_SVGS)
    get_filename_component(n ${f} NAME_WE)
    set(dst ${SELVANE_BIN_DIR}/image/${n}.png)
    if(RSVG_CONVERT)
        add_custom_command(OUTPUT ${dst}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${SELVANE_BIN_DIR}/image
            COMMAND ${RSVG_CONVERT} -f png -o ${dst} ${f}
            DEPENDS ${f} VERBATIM)
        list(APPEND _refresh COMMAND ${RSVG_CONVERT} -f png -o ${_rendered_dir}/${n}.png ${f})
    elseif(EXISTS ${_rendered_dir}/${n}.png)
        add_custom_command(OUTPUT ${dst}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_rendered_dir}/${n}.png ${dst}
            DEPENDS ${_rendered_dir}/${n}.png VERBATIM)
    else()
        message(FATAL_ERROR "No rsvg-convert to render ${f}, and no rendered copy "
                            "${_rendered_dir}/${n}.png to fall back on")
    endif()
    list(APPEND _outputs ${dst})
endforeach()
if(RSVG_CONVERT)
    add_custom_target(selvane_render_images
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_rendered_dir} ${_refresh} VERBATIM)
endif()
add_custom_target(selvane_assets ALL DEPENDS ${_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SELVANE_BIN_DIR}/temp ${SELVANE_BIN_DIR}/log
        ${SELVANE_BIN_DIR}/config ${SELVANE_BIN_DIR}/image)
