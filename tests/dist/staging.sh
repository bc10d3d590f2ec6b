# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the tests of the installed game: what they check in common, over
# the scratch directory and failure helper of the game's end-to-end tests.

# shellcheck source-path=SCRIPTDIR source=../e2e/harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/harness.sh"

# stage_install BUILD PREFIX: installs BUILD under PREFIX below $work/root,
# as a packager would with DESTDIR.
stage_install() {
    rm -rf "$work/root"
    DESTDIR="$work/root" cmake --install "$1" --prefix "$2" >"$work/install.log" 2>&1 ||
        fail "install under $2: $(cat "$work/install.log")"
}

# The files a Pipstorm install holds below its prefix: type, mode and path of
# each, the one link with its target. Sorted by path.
expected_files() {
    sort -k3 <<'LIST'
f 755 bin/pipstorm
f 755 bin/pipstorm-launcher
f 644 share/applications/org.pipstorm.Pipstorm.desktop
f 644 share/icons/hicolor/16x16/apps/org.pipstorm.Pipstorm.png
f 644 share/icons/hicolor/32x32/apps/org.pipstorm.Pipstorm.png
f 644 share/icons/hicolor/48x48/apps/org.pipstorm.Pipstorm.png
f 644 share/icons/hicolor/64x64/apps/org.pipstorm.Pipstorm.png
f 644 share/icons/hicolor/128x128/apps/org.pipstorm.Pipstorm.png
f 644 share/icons/hicolor/256x256/apps/org.pipstorm.Pipstorm.png
f 644 share/icons/hicolor/512x512/apps/org.pipstorm.Pipstorm.png
f 644 share/man/man6/pipstorm.6
l 777 share/man/man6/pipstorm-launcher.6 -> pipstorm.6
f 644 share/metainfo/org.pipstorm.Pipstorm.metainfo.xml
f 644 share/doc/pipstorm/README.md
f 644 share/doc/pipstorm/changelog
f 644 share/doc/pipstorm/copyright
LIST
}

# The same listing of what lies below a directory, directories left out.
listing() {
    (cd "$1" && find . -type l -printf '%y %m %P -> %l\n' -o ! -type d -printf '%y %m %P\n') |
        sort -k3
}

# lint_free DEB: lintian finds nothing at all in the package, not even
# pedantic or experimental remarks. Root may run lintian; it only says that
# it does not recommend it.
lint_free() {
    lintian -EI --pedantic "$1" >"$work/lintian" 2>&1
    local status=$?
    grep -v '^running with root privileges is not recommended!$' "$work/lintian" >"$work/remarks"
    if [ "$status" -ne 0 ] || [ -s "$work/remarks" ]; then
        fail "lintian (status $status): $(cat "$work/remarks")"
    fi
}

# hardened PROGRAM: hardening-check finds each feature of Debian 12's
# hardening flags in PROGRAM; control-flow protection is none of them.
hardened() {
    hardening-check --nocfprotection "$1" >"$work/hardening" 2>&1 ||
        fail "hardening-check: $(cat "$work/hardening")"
    local feature
    for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
        "Read-only relocations" "Immediate binding"; do
        grep -q "^ $feature: yes" "$work/hardening" || fail "no $feature: $(cat "$work/hardening")"
    done
}

# check_game_start GAME COMMAND...: runs COMMAND, which must end up as the game
# GAME itself (the same process, through exec), on SDL's dummy video driver
# with no scaling or pacing of the user's. Checks that the game runs with the
# launcher's three settings, prints its start-up lines, and ends the normal
# way on SIGTERM with its frame-rate line.
check_game_start() {
    local game=$1
    shift
    env -u SDL12COMPAT_WINDOW_SCALING -u SDL12COMPAT_SCALE_METHOD -u SDL12COMPAT_SYNC_TO_VBLANK \
        -u SDL_RENDER_VSYNC SDL_VIDEODRIVER=dummy \
        ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$@" >"$work/out" 2>"$work/err" &
    local pid=$!
    for _ in $(seq 100); do
        [ "$(head -n 3 "$work/out" | wc -l)" -eq 3 ] && break
        sleep 0.1
    done
    local exe environ
    exe=$(readlink "/proc/$pid/exe")
    environ=$(tr '\0' '\n' <"/proc/$pid/environ")
    kill -TERM "$pid"
    wait "$pid"
    local status=$?

    start_lines_ok "$work/out" ||
        fail "start-up lines: $(cat "$work/out") $(tail -n 5 "$work/err")"
    [ "$exe" = "$(readlink -f "$game")" ] || fail "the running program is '$exe', not $game"
    grep -qx 'SDL12COMPAT_WINDOW_SCALING=3' <<<"$environ" || fail "the game runs unscaled"
    grep -qx 'SDL12COMPAT_SCALE_METHOD=nearest' <<<"$environ" || fail "the game runs unsharp"
    grep -qx 'SDL12COMPAT_SYNC_TO_VBLANK=1' <<<"$environ" || fail "the game's flips do not wait for the display"
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
    tail -n 1 "$work/out" | grep -Eq '^fps=[0-9.e+]+$' || fail "no fps= line at the end: $(cat "$work/out")"
}
