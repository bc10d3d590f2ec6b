#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The game's folders include only downward: dice/ none of ours but its own,
# render/ and replay/ dice/, app/ render/, replay/ and dice/, the developer
# tools render/ and dice/. Within app/, the shared code at its top includes
# neither room, and each room (desktop/, web/) the top but not the other
# room. Only app/ includes SDL's headers, and only app/web/ Emscripten's.
# Every include that breaks this is printed, and then the test fails.
# Usage: layers.sh SOURCE_DIR
set -u
cd "$1"
allowed() {
    case $1 in
    dice) echo "dice" ;;
    render) echo "render dice" ;;
    replay) echo "replay dice" ;;
    app) echo "app render replay dice" ;;
    app/desktop) echo "app/desktop app render replay dice" ;;
    app/web) echo "app/web app render replay dice" ;;
    tools) echo "tools render dice" ;;
    esac
}
# The folder or room an include names: app/web/x.h is in app/web, app/x.h in app.
layer_of() {
    case $1 in
    app/desktop/* | app/web/*) echo "${1%/*}" ;;
    *) echo "${1%%/*}" ;;
    esac
}
status=0
for folder in dice render replay app app/desktop app/web tools; do
    for file in "$folder"/*.cpp "$folder"/*.h; do
        [ -e "$file" ] || continue
        while IFS= read -r line; do
            include=${line#*:}
            case $include in
            *'"'*/*'"'*)
                target=${include#*\"}
                target=$(layer_of "${target%%\"*}")
                case " $(allowed "$folder") " in
                *" $target "*) ;;
                *) echo "$file includes upward or sideways: $include"; status=1 ;;
                esac
                ;;
            *'<emscripten'*)
                if [ "$folder" != app/web ]; then
                    echo "$file includes Emscripten outside app/web/: $include"
                    status=1
                fi
                ;;
            *'<SDL'*)
                case $folder in
                app | app/*) ;;
                *) echo "$file includes SDL outside app/: $include"; status=1 ;;
                esac
                ;;
            esac
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
    done
done
exit $status
