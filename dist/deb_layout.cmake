# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Run by CPack on the staged tree before it becomes the .deb, to finish it as
# a Debian package is: the game program stripped of its symbols and of the
# sections Debian drops, the manual pages, the changelog and the larger
# documents compressed, each link pointing at the compressed page, every mode
# set here, and the one time of the source for every file. The build's own
# games layout has put the command in /usr/games already. make install keeps
# plain files.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_PIPSTORM_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PIPSTORM_SOURCE_DATE_EPOCH})
endif()

# Section games holds its programs in /usr/games.
if(NOT EXISTS "${staged}/games/pipstorm")
    message(FATAL_ERROR "the package needs the games layout, the pipstorm command in "
                        "/usr/games: configure with -DCMAKE_INSTALL_BINDIR=games")
endif()
set(programs)
foreach(program IN LISTS CPACK_PIPSTORM_PROGRAMS)
    list(APPEND programs "${staged}/${program}")
endforeach()
list(GET programs -1 game)
execute_process(COMMAND ${CPACK_PIPSTORM_STRIP} --remove-section=.comment --remove-section=.note "${game}"
    COMMAND_ERROR_IS_FATAL ANY)

file(GLOB pages "${staged}/share/man/man6/*.6")
if(NOT pages)
    message(FATAL_ERROR "no manual pages staged in ${staged}")
endif()
foreach(page IN LISTS pages)
    if(IS_SYMLINK ${page})
        file(READ_SYMLINK ${page} target)
        file(REMOVE ${page})
        file(CREATE_LINK ${target}.gz ${page}.gz SYMBOLIC)
    else()
        execute_process(COMMAND gzip -9n ${page} COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
# The changelog always, and any other document over 4 KiB but the copyright.
file(GLOB docs "${staged}/share/doc/pipstorm/*")
foreach(doc IN LISTS docs)
    get_filename_component(name "${doc}" NAME)
    file(SIZE "${doc}" size)
    if(name STREQUAL "changelog" OR (size GREATER 4096 AND NOT name STREQUAL "copyright"))
        execute_process(COMMAND gzip -9n "${doc}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()

# Folders and programs 755, other files 644, whatever the umask gave them.
file(GLOB_RECURSE paths LIST_DIRECTORIES true "${staged}/*")
foreach(path IN ITEMS "${staged}" ${paths})
    list(FIND programs "${path}" program)
    if(IS_SYMLINK "${path}")
        continue()
    elseif(IS_DIRECTORY "${path}" OR program GREATER -1)
        file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
             GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()

# SDL 1.2 at run time, named once: first the compatibility library the game is
# built against, under which the launcher's window scaling works, so that a
# fresh install gets it; else the classic library when that is installed
# already (the game runs under it unscaled). dpkg-shlibdeps, which CPack runs
# next in this directory, takes a library's entry from debian/shlibs.local
# before any other; CPack removes debian/ again before it packs.
file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local"
    "libSDL-1.2 0 libsdl1.2-compat-shim | libsdl1.2debian (>= 1.2.15)\n")
