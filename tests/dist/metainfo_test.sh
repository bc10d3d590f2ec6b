#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The installed AppStream metadata, as a software centre reads it: valid by
# appstreamcli's pedantic checks, of the file and over the installed tree (no
# error, no warning, no remark but the two the file explains), and by
# appstream-util's; its id followed by the menu entry it launches and by the
# icon; the metadata under the licence its own SPDX line gives; a summary a
# software centre shows whole; the developer with an id; light and dark
# branding colours; no stock icon; the releases from this one to the first,
# newest first; the commands it provides installed, the pipstorm command first.
# Usage: metainfo_test.sh BUILD VERSION
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1
version=$2
id=org.pipstorm.Pipstorm

stage_install "$build" /usr
share="$work/root/usr/$datadir"
metainfo="$share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no $id.metainfo.xml installed"

appstreamcli validate --pedantic --no-net --no-color "$metainfo" >"$work/validate" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/validate")"
appstreamcli validate-tree --pedantic --no-net --no-color "$work/root" >>"$work/validate" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/validate")"
remarks=$(grep -E '^ *[EWIP]: ' "$work/validate" |
    grep -Ev "^ *(P: $id:[0-9]*: cid-contains-uppercase-letter $id|I: $id:[0-9]*: unknown-tag developer)$")
[ -z "$remarks" ] || fail "appstreamcli remarks: $remarks"
appstream-util validate-relax --nonet "$metainfo" >"$work/relax" 2>&1 ||
    fail "appstream-util validate-relax: $(cat "$work/relax")"

# The first match of an element's text.
element() {
    sed -n "s|.*<$1>\\(.*\\)</$1>.*|\\1|p" "$metainfo" | head -n 1
}
[ "$(element id)" = "$id" ] || fail "id $(element id)"
[ "$(element project_license)" = MIT ] || fail "project_license $(element project_license)"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$id.desktop" ] || fail "launchable '$launchable' does not follow the id"
[ -f "$share/applications/$launchable" ] || fail "launchable '$launchable' is not installed"
[ "$(sed -n 's/^Icon=//p' "$share/applications/$launchable")" = "$id" ] || fail "the entry's icon is not $id"
for size in 64 128 256 512; do
    [ -f "$share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no $size px icon named $id"
done
# [L]: not a licence line of this file for reuse to read.
own_licence=$(sed -n 's|^<!-- SPDX-[L]icense-Identifier: \(.*\) -->$|\1|p' "$metainfo")
[ -n "$own_licence" ] && [ "$(element metadata_license)" = "$own_licence" ] ||
    fail "metadata_license $(element metadata_license), its own SPDX line '$own_licence'"
summary=$(element summary)
[ "${#summary}" -le 35 ] || fail "the summary has ${#summary} characters, more than 35: $summary"
grep -q '<developer id="[a-z][a-z0-9.-]*">' "$metainfo" || fail "no developer with an id"
[ "$(sed -n '/<developer /,/<\/developer>/s|.*<name>\(.*\)</name>.*|\1|p' "$metainfo")" = "The Pipstorm authors" ] ||
    fail "the developer is not named"
for scheme in light dark; do
    grep -q "<color type=\"primary\" scheme_preference=\"$scheme\">#[0-9a-f]\{6\}</color>" "$metainfo" ||
        fail "no $scheme branding colour"
done
! grep -q '<icon type="stock"' "$metainfo" || fail "a stock icon is listed"
binaries=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo" | paste -sd ' ')
[ "${binaries%% *}" = pipstorm ] || fail "the first binary is not the pipstorm command: $binaries"
for binary in $binaries; do
    [ -x "$work/root/usr/$bindir/$binary" ] || fail "binary $binary is not an installed command"
done
releases=$(sed -n 's|.*<release version="\([^"]*\)" date="\([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\)">.*|\1|p' "$metainfo" |
    paste -sd ' ')
newest_first=$(tr ' ' '\n' <<<"$releases" | sort -Vru | paste -sd ' ')
if [ "${releases%% *}" != "$version" ] || [ "${releases##* }" != 1.0.0 ] || [ "$releases" != "$newest_first" ]; then
    fail "releases '$releases', not this one ($version) to the first (1.0.0), each once, newest first"
fi
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no OARS content rating"
echo "metainfo test passed"
