# Sourced by the tests of the installed game: a scratch directory removed on
# exit, a failure helper, and what they check in common.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# check_game_start GAME COMMAND...: runs COMMAND, which must end up as the game
# GAME itself (the same process, through exec), on SDL's dummy video driver
# with no scaling of the user's. Checks that the game runs with the launcher's
# two settings, prints its start-up lines, and ends the normal way on SIGTERM
# with its frame-rate line.
check_game_start() {
    local game=$1
    shift
    env -u SDL12COMPAT_WINDOW_SCALING -u SDL12COMPAT_SCALE_METHOD SDL_VIDEODRIVER=dummy \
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

    printf 'go\nDie size = 32\nDie size * Boarsize^2 = 1568\n' >"$work/expected-start"
    head -n 3 "$work/out" | cmp -s - "$work/expected-start" ||
        fail "start-up lines: $(cat "$work/out") $(tail -n 5 "$work/err")"
    [ "$exe" = "$(readlink -f "$game")" ] || fail "the running program is '$exe', not $game"
    grep -qx 'SDL12COMPAT_WINDOW_SCALING=3' <<<"$environ" || fail "the game runs unscaled"
    grep -qx 'SDL12COMPAT_SCALE_METHOD=nearest' <<<"$environ" || fail "the game runs unsharp"
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
    tail -n 1 "$work/out" | grep -Eq '^fps=[0-9.e+]+$' || fail "no fps= line at the end: $(cat "$work/out")"
}
