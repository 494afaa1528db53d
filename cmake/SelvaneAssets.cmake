# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the files that ship beside the executable:
#   assets/config/*      -> bin/config/
#   assets/help/*.ini    -> bin/            (help texts sit in the application folder itself)
#   assets/image/*.svg   -> bin/image/*.png (rendered at the SVG's own size)
#   assets/image/*.png   -> bin/image/
#   empty bin/temp and bin/log
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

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
foreach(f IN LISTS SELVANE_IMAGE_SVGS)
    get_filename_component(n ${f} NAME_WE)
    set(dst ${SELVANE_BIN_DIR}/image/${n}.png)
    add_custom_command(OUTPUT ${dst}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SELVANE_BIN_DIR}/image
        COMMAND ${RSVG_CONVERT} -f png -o ${dst} ${f}
        DEPENDS ${f} VERBATIM)
    list(APPEND _outputs ${dst})
endforeach()
add_custom_target(selvane_assets ALL DEPENDS ${_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SELVANE_BIN_DIR}/temp ${SELVANE_BIN_DIR}/log
        ${SELVANE_BIN_DIR}/config ${SELVANE_BIN_DIR}/image)
