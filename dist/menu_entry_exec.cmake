# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Run by the install, after it has put the menu entry in place, where the
# command is not in PREFIX/bin: the entry's Exec becomes the command's full
# path under this install's prefix (a staging DESTDIR left out).
# PIPSTORM_BINDIR and PIPSTORM_ENTRY: GNUInstallDirs' bin folder and the
# entry's path, each below the prefix unless absolute.
foreach(dir IN ITEMS PIPSTORM_BINDIR PIPSTORM_ENTRY)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()
set(entry "$ENV{DESTDIR}${PIPSTORM_ENTRY}")
file(READ "${entry}" text)
string(REGEX REPLACE "\nExec=pipstorm\n" "\nExec=${PIPSTORM_BINDIR}/pipstorm\n" with_path "${text}")
if(with_path STREQUAL text)
    message(FATAL_ERROR "no Exec=pipstorm line in ${entry}")
endif()
file(WRITE "${entry}" "${with_path}")
