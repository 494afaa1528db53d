# SPDX-License-Identifier: GPL-3.0-or-later
# The distribution's hardening flags, as dpkg-buildflags gives them to every
# Debian package (fortify, stack protector, full RELRO; PIE is the compiler's
# default there), so that the program we package is built as Debian builds its
# own. Only those flags are taken: optimisation, debug info and warnings stay
# the build type's. Without dpkg-buildflags the same set is used.
option(SELVANE_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
if(NOT SELVANE_HARDENING OR WIN32 OR APPLE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

set(_hardening_flags)
find_program(SELVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(SELVANE_DPKG_BUILDFLAGS)
    foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${SELVANE_DPKG_BUILDFLAGS} --get ${_kind}
                        OUTPUT_VARIABLE _out OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE _rc)
        if(_rc EQUAL 0)
            separate_arguments(_out UNIX_COMMAND "${_out}")
            list(APPEND _hardening_flags ${_out})
        endif()
    endforeach()
else()
    set(_hardening_flags -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wl,-z,relro -Wl,-z,now)
endif()

set(_compile)
set(_link)
foreach(_flag IN LISTS _hardening_flags)
    if(_flag MATCHES "^-D_FORTIFY_SOURCE=" OR _flag MATCHES "^-fstack-(protector|clash)"
       OR _flag MATCHES "^-fcf-protection" OR _flag MATCHES "^-fPIE$")
        list(APPEND _compile ${_flag})
    elseif(_flag MATCHES "^-Wl,-z,(relro|now)$" OR _flag MATCHES "^-pie$")
        list(APPEND _link ${_flag})
    endif()
endforeach()
list(REMOVE_DUPLICATES _compile)
list(REMOVE_DUPLICATES _link)
# Fortify needs the optimiser; a Debug build goes without it.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(FILTER _compile EXCLUDE REGEX "^-D_FORTIFY_SOURCE=")
endif()
# Full RELRO whatever the distribution's default.
foreach(_z relro now)
    if(NOT "-Wl,-z,${_z}" IN_LIST _link)
        list(APPEND _link "-Wl,-z,${_z}")
    endif()
endforeach()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(${_compile})
add_link_options(${_link})
message(STATUS "Hardening: ${_compile} ${_link}")
