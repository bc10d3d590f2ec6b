#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The installed manual page: man renders it, and its link for the launcher,
# without a warning, and mandoc's lint has nothing to say either; the indexer
# finds both names; the page tells the keys, the rules, the scoring, the
# launcher's options, the two scaling settings and how to turn off the wait
# for the display, the exit statuses, the known bugs, the licence and where
# to look further, and carries the version and a date.
# Usage: manual_page_test.sh BUILD VERSION
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1
version=$2

stage_install "$build" /usr
man6="$work/root/usr/$mandir/man6"
for page in pipstorm.6 pipstorm-launcher.6; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man6/$page" >"$work/$page.txt" 2>"$work/$page.err" ||
        fail "man -l $page failed: $(cat "$work/$page.err")"
    [ ! -s "$work/$page.err" ] || fail "man -l $page warns: $(cat "$work/$page.err")"
done
cmp -s "$work/pipstorm.6.txt" "$work/pipstorm-launcher.6.txt" || fail "the launcher's page differs"
lint=$(mandoc -Tlint -W warning "$man6/pipstorm.6" 2>&1)
[ -z "$lint" ] || fail "mandoc -Tlint: $lint"

names=$(lexgrog "$man6/pipstorm.6" 2>&1) || fail "lexgrog: $names"
for name in '"pipstorm - ' '"pipstorm-launcher - '; do
    [[ "$names" == *"$name"* ]] || fail "no whatis entry $name in: $names"
done

# Justified lines carry extra blanks, placed by the parity of the line.
text=$(tr -s " " <"$work/pipstorm.6.txt")
for want in KEYS RULES SCORING ENVIRONMENT Escape Right Down Left Up \
    SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD SDL12COMPAT_SYNC_TO_VBLANK=0 "Pipstorm $version" \
    BUGS COPYRIGHT "SEE ALSO" "MIT licence" "EXIT STATUS" FILES "$programdir/pipstorm" \
    "-h, --help" "-V, --version" \
    "Game Over - N for New Game" "Pipstorm - Score: " "N × group size × chain level"; do
    [[ "$text" == *"$want"* ]] || fail "the page lacks \"$want\""
done
[[ "$text" != *@* ]] || fail "a placeholder is left: $(grep -m 1 @ "$work/pipstorm.6.txt")"
tail -n 1 "$work/pipstorm.6.txt" | grep -Eq "^Pipstorm $version +[0-9]{4}-[0-9]{2}-[0-9]{2} +PIPSTORM\(6\)$" ||
    fail "no version and date at the foot: $(tail -n 1 "$work/pipstorm.6.txt")"
echo "manual page test passed"
