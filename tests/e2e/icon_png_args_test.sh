#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# icon_png takes sizes in plain decimal from 1 to 1024 and nothing else: for
# any other argument it exits with 2 before writing a single icon, even those
# of the good sizes before it. --maskable before the folder asks for maskable
# icons, and still for a folder and sizes. Usage: icon_png_args_test.sh ICON_PNG
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 12abc "" " 12" +12 12.5 0x10 0 1025 -3 99999999999; do
    "$tool" "$work/out" 16 "$size" 2>"$work/err"
    status=$?
    if [ "$status" -ne 2 ] || ! grep -q 'not an icon size' "$work/err"; then
        echo "FAIL: size '$size' gave status $status: $(cat "$work/err")"
        exit 1
    fi
    if [ -e "$work/out" ]; then
        echo "FAIL: icons written before size '$size' was refused"
        exit 1
    fi
done
"$tool" "$work/out" 16 1024 || { echo "FAIL: good sizes refused"; exit 1; }
[ -f "$work/out/1024x1024/pipstorm.png" ] || { echo "FAIL: no 1024 px icon"; exit 1; }
"$tool" --maskable "$work/mask" 192 || { echo "FAIL: a maskable size refused"; exit 1; }
[ -f "$work/mask/192x192/pipstorm.png" ] || { echo "FAIL: no maskable 192 px icon"; exit 1; }
"$tool" --maskable "$work/none" 2>"$work/err"
[ $? -eq 2 ] && grep -q usage "$work/err" || { echo "FAIL: --maskable without sizes"; exit 1; }
echo "icon_png arguments test passed"
