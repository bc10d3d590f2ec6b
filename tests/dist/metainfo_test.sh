#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The installed AppStream metadata, as a software centre reads it: valid by
# appstreamcli's pedantic checks over the installed tree (no error, no
# warning, no remark but the one the file explains), its id followed by the
# menu entry it launches and by the icon, the release of this version.
# Usage: metainfo_test.sh BUILD VERSION
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
build=$1
version=$2
id=org.pipstorm.Pipstorm

stage_install "$build" /usr
share="$work/root/usr/share"
metainfo="$share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no $id.metainfo.xml installed"

appstreamcli validate-tree --pedantic --no-color "$work/root" >"$work/validate" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/validate")"
remarks=$(grep -E '^ *[EWIP]: ' "$work/validate" | grep -v "P: $id:[0-9]*: cid-contains-uppercase-letter $id$")
[ -z "$remarks" ] || fail "appstreamcli remarks: $remarks"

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
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "no release $version"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no OARS content rating"
echo "metainfo test passed"
