# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Makes WEB_DIR one release of the page, whole:
# - each file of HASHED (names in STAGE) copied in under its content's hash,
#   page.js as page.3f9a1c2e.js, so that a host may cache it for good: a new
#   release has new names, never new content under an old one;
# - STAGE/index.html written there naming them (a name with an older hash in
#   it counts as the same file), and giving the size of each in a data-bytes
#   attribute where its tag has one;
# - WEB_DIR/sw.js written from the WORKER with every file of the release
#   (index.html, those, and FILES, names already in WEB_DIR) and its SHA-256,
#   and a cache name made from all of them;
# - every text file and the .wasm beside a gzipped copy, name.gz, for a host
#   to send compressed as it is; an earlier release's files removed.
# STAGE may be WEB_DIR itself, to make a release again of a changed folder.
# Usage: cmake -DSTAGE=... -DWEB_DIR=... -DHASHED=page.js,style.css -DFILES=a.png,b
#              -DWORKER=web/sw.js -P release.cmake
foreach(var IN ITEMS STAGE WEB_DIR HASHED WORKER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "release.cmake needs -D${var}=")
    endif()
endforeach()
string(REPLACE "," ";" hashed "${HASHED}")
string(REPLACE "," ";" files "${FILES}")
set(HASH_RE "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]")

set(compressed)
file(READ ${STAGE}/index.html page)
set(released index.html)
foreach(name IN LISTS hashed)
    # page.js, or page.<hash>.js from an earlier release: stem "page", extension ".js".
    if(NOT name MATCHES "^(.+)\\.${HASH_RE}\\.([a-z]+)$")
        if(NOT name MATCHES "^(.+)\\.([a-z]+)$")
            message(FATAL_ERROR "${name}: not a file name with an extension")
        endif()
    endif()
    set(stem ${CMAKE_MATCH_1})
    set(ext ${CMAKE_MATCH_2})
    file(SHA256 ${STAGE}/${name} hash)
    string(SUBSTRING ${hash} 0 8 hash)
    set(new ${stem}.${hash}.${ext})
    if(NOT "${STAGE}/${name}" STREQUAL "${WEB_DIR}/${new}")
        file(COPY_FILE ${STAGE}/${name} ${WEB_DIR}/${new})
        file(CHMOD ${WEB_DIR}/${new} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    string(REPLACE "." "\\." stem_re "${stem}")
    set(name_re "${stem_re}(\\.${HASH_RE})?\\.${ext}")
    if(NOT page MATCHES "${name_re}")
        message(FATAL_ERROR "${STAGE}/index.html does not name ${stem}.${ext}")
    endif()
    string(REGEX REPLACE "${name_re}" "${new}" page "${page}")
    # Its size, where the page wants it (data-bytes="..." in the tag that names it).
    file(SIZE ${STAGE}/${name} size)
    string(REGEX REPLACE "(\"${new}\"[^>]* data-bytes=\")[0-9]*\"" "\\1${size}\"" page "${page}")
    list(APPEND released ${new})
endforeach()
file(WRITE ${WEB_DIR}/index.html "${page}")
list(APPEND released ${files})

# The worker: the release's files with their hashes, sorted, then the worker's own code.
list(SORT released)
set(table "")
set(all "")
foreach(name IN LISTS released)
    file(SHA256 ${WEB_DIR}/${name} hash)
    string(APPEND table "\n  '${name}': '${hash}',")
    string(APPEND all "${name} ${hash}\n")
endforeach()
string(SHA256 release "${all}")
string(SUBSTRING ${release} 0 16 release)
file(READ ${WORKER} worker)
# As written (const RELEASE = 'unbuilt';) or minified (RELEASE="unbuilt",).
foreach(marker IN ITEMS "RELEASE ?= ?['\"]unbuilt['\"]" "FILES ?= ?{}")
    if(NOT worker MATCHES "${marker}")
        message(FATAL_ERROR "${WORKER} has no ${marker}")
    endif()
endforeach()
string(REGEX REPLACE "RELEASE ?= ?['\"]unbuilt['\"]" "RELEASE = '${release}'" worker "${worker}")
string(REGEX REPLACE "FILES ?= ?{}" "FILES = {${table}\n}" worker "${worker}")
file(WRITE ${WEB_DIR}/sw.js "${worker}")

# Compressed once here, at the best level, rather than by the host on every request. -n: no
# name or time inside, so that a build made again gives the same bytes.
find_program(GZIP gzip REQUIRED)
foreach(name IN LISTS released ITEMS sw.js)
    if(name MATCHES "\\.(html|css|js|wasm|webmanifest|json|svg)$")
        execute_process(COMMAND ${GZIP} -9 -n -c ${WEB_DIR}/${name}
            OUTPUT_FILE ${WEB_DIR}/${name}.gz RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "gzip failed on ${WEB_DIR}/${name}")
        endif()
        list(APPEND compressed ${name}.gz)
    endif()
endforeach()

# What no longer belongs: an earlier release's scripts, stylesheet, program and their
# compressed copies.
file(GLOB leftovers LIST_DIRECTORIES false RELATIVE ${WEB_DIR}
    ${WEB_DIR}/*.js ${WEB_DIR}/*.css ${WEB_DIR}/*.wasm ${WEB_DIR}/*.gz)
list(REMOVE_ITEM leftovers ${released} sw.js ${compressed})
foreach(name IN LISTS leftovers)
    file(REMOVE ${WEB_DIR}/${name})
endforeach()
