# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DGZIP=gzip -DIN=file -DOUT=file.gz -P Gzip.cmake
# Compresses IN as Debian wants its documentation: the best compression and no
# name or time stamp inside, so the same file gives the same bytes.
execute_process(COMMAND ${GZIP} -9 -n -c INPUT_FILE ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(rc)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "gzip ${IN} failed: ${rc}")
endif()
