#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The game's folders include only downward: dice/ none of ours but its own,
# render/ and replay/ dice/, app/ render/, replay/ and dice/, the developer
# tools render/ and dice/; only app/ includes SDL's or Emscripten's headers. Every include that
# breaks this is printed, and then the test fails.
# Usage: layers.sh SOURCE_DIR
set -u
cd "$1"
allowed() {
    case $1 in
    dice) echo "dice" ;;
    render) echo "render dice" ;;
    replay) echo "replay dice" ;;
    app) echo "app render replay dice" ;;
    tools) echo "tools render dice" ;;
    esac
}
status=0
for folder in dice render replay app tools; do
    for file in "$folder"/*.cpp "$folder"/*.h; do
        while IFS= read -r line; do
            include=${line#*:}
            case $include in
            *'"'*/*'"'*)
                target=${include#*\"}
                target=${target%%/*}
                case " $(allowed "$folder") " in
                *" $target "*) ;;
                *) echo "$file includes upward or sideways: $include"; status=1 ;;
                esac
                ;;
            *'<SDL'* | *'<emscripten'*)
                if [ "$folder" != app ]; then
                    echo "$file includes a platform header outside app/: $include"
                    status=1
                fi
                ;;
            esac
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
    done
done
exit $status
