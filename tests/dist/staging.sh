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

# The install's folders below its prefix, as GNUInstallDirs gave them to the
# build that the tests' CMakeLists.txt passes them from: the command's, the
# game program's, the data's, the manual's and the documents'.
bindir=${PIPSTORM_BINDIR-} programdir=${PIPSTORM_PROGRAMDIR-} datadir=${PIPSTORM_DATADIR-}
mandir=${PIPSTORM_MANDIR-} docdir=${PIPSTORM_DOCDIR-}

# The files a Pipstorm install holds below its prefix: type, mode and path of
# each, links with their targets. Sorted by path.
expected_files() {
    local size
    : "${bindir:?}" "${programdir:?}" "${datadir:?}" "${mandir:?}" "${docdir:?}"
    {
        echo "f 755 $bindir/pipstorm"
        echo "l 777 $bindir/pipstorm-launcher -> pipstorm"
        echo "f 755 $programdir/pipstorm"
        echo "f 644 $datadir/applications/org.pipstorm.Pipstorm.desktop"
        for size in 16 32 48 64 128 256 512; do
            echo "f 644 $datadir/icons/hicolor/${size}x$size/apps/org.pipstorm.Pipstorm.png"
        done
        echo "f 644 $mandir/man6/pipstorm.6"
        echo "l 777 $mandir/man6/pipstorm-launcher.6 -> pipstorm.6"
        echo "f 644 $datadir/metainfo/org.pipstorm.Pipstorm.metainfo.xml"
        echo "f 644 $docdir/README.md"
        echo "f 644 $docdir/changelog"
        echo "f 644 $docdir/copyright"
    } | sort -k3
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
