#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The real game's window on a bare X server (no window manager): it carries
# the game's own icon as _NET_WM_ICON, 32 x 32 pixels, the very pixels of the
# 32 px icon that icon_png draws for the icon theme, transparent around the
# die.
# Usage: window_icon_test.sh GAME ICON_PNG
set -u
# shellcheck source-path=SCRIPTDIR source=harness.sh
. "$(dirname "$0")/harness.sh"
game=$1
icon_png=$2
shown="err"

"$icon_png" "$work/icons" 32 || fail "icon_png drew no icon"
convert "$work/icons/32x32/pipstorm.png" -depth 8 rgba:"$work/want.rgba" || fail "cannot read the icon"

start_xvfb
ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$game" >"$work/out" 2>"$work/err" &
game_pid=$!
window=$(game_window)
[ -n "$window" ] || fail "no game window appeared"
xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon" || fail "no _NET_WM_ICON"
kill -TERM "$game_pid"
await_exit "$game_pid" || fail "the game did not end on SIGTERM"

/usr/bin/python3 - "$work/icon" "$work/want.rgba" <<'PY' || fail "the window's icon: $(head -c 300 "$work/icon")"
import sys
text, want = open(sys.argv[1]).read(), open(sys.argv[2], "rb").read()
assert " = " in text, "the window has no icon"
values = [int(v) for v in text.split(" = ", 1)[1].split(",")]
assert values[:2] == [32, 32] and len(values) == 2 + 32 * 32, f"not one 32 x 32 icon: {values[:2]}, {len(values)} values"
clear = 0
for i, argb in enumerate(values[2:]):
    r, g, b, a = want[i * 4:i * 4 + 4]
    got_a = argb >> 24
    assert got_a == a, f"pixel {i % 32},{i // 32}: alpha {got_a}, not {a}"
    if a:
        assert argb & 0xFFFFFF == r << 16 | g << 8 | b, f"pixel {i % 32},{i // 32}: {argb:08x}, not {r:02x}{g:02x}{b:02x}"
    else:
        clear += 1
assert 0 < clear < 32 * 32, f"{clear} clear pixels"
PY
echo "window icon test passed"
