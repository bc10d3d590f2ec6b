#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# make uninstall: removes each file that CMake's install wrote to its manifest
# (one absolute path a line, below DESTDIR when one was used), then the game's
# own documentation folder once it is empty, and the manifest itself. Folders
# it shares with other programs (bin, the icon theme) stay.
# Usage: [DESTDIR=DIR] scripts/uninstall.sh MANIFEST
set -eu
manifest=$1
if [ ! -f "$manifest" ]; then
    echo "uninstall: nothing to remove: no $manifest (make install writes it)" >&2
    exit 1
fi
doc_dir=
while IFS= read -r path || [ -n "$path" ]; do
    [ -n "$path" ] || continue
    path="${DESTDIR-}$path"
    if [ -e "$path" ] || [ -L "$path" ]; then
        rm -f -- "$path"
        echo "removed $path"
    fi
    case "$path" in */share/doc/pipstorm/*) doc_dir=${path%/*} ;; esac
done <"$manifest"
if [ -n "$doc_dir" ] && [ -d "$doc_dir" ]; then
    rmdir --ignore-fail-on-non-empty -- "$doc_dir"
fi
rm -f -- "$manifest"
