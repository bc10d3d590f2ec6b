# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Writes WEB_DIR/sw.js from the hand-written WORKER: the release's files
# (FILES, comma-separated names in WEB_DIR) with their SHA-256 hashes, and a
# cache name made from all of them, so that any change is a new release.
# Usage: cmake -DWEB_DIR=... -DFILES=a,b -DWORKER=web/sw.js -P release.cmake
string(REPLACE "," ";" files "${FILES}")
list(SORT files)
set(table "")
set(all "")
foreach(name IN LISTS files)
    file(SHA256 ${WEB_DIR}/${name} hash)
    string(APPEND table "\n  '${name}': '${hash}',")
    string(APPEND all "${name} ${hash}\n")
endforeach()
string(SHA256 release "${all}")
string(SUBSTRING ${release} 0 16 release)

file(READ ${WORKER} worker)
foreach(marker IN ITEMS "const RELEASE = 'unbuilt';" "const FILES = {};")
    string(FIND "${worker}" "${marker}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${WORKER} has no line ${marker}")
    endif()
endforeach()
string(REPLACE "const RELEASE = 'unbuilt';" "const RELEASE = '${release}';" worker "${worker}")
string(REPLACE "const FILES = {};" "const FILES = {${table}\n};" worker "${worker}")
file(WRITE ${WEB_DIR}/sw.js "${worker}")
