#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# This release's version and date, the same wherever the source writes them:
# the Debian changelog's last entry, the AppStream metadata's newest release,
# CHANGELOG.md's newest section, the manual page's date, the tarball that
# docs/PACKAGING.md names, and the changelog entry of the Debian example
# there. (The manual page and the launcher take the version from the build,
# whose version is VERSION.) The README and the security policy state no
# version of their own, which would go stale: they say where the version is.
# Usage: version_test.sh SOURCE VERSION
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
source=$1
version=$2

debian=$(dpkg-parsechangelog -l "$source/dist/changelog" -S Version)
[ "$debian" = "$version" ] || fail "dist/changelog's last entry is $debian, not $version"
date=$(date -u -d "$(dpkg-parsechangelog -l "$source/dist/changelog" -S Date)" +%F)

newest=$(grep -m 1 '<release ' "$source/dist/org.pipstorm.Pipstorm.metainfo.xml")
[[ "$newest" == *"<release version=\"$version\" date=\"$date\">"* ]] ||
    fail "the metainfo's newest release is $newest, not $version of $date"
section=$(grep -m 1 '^## ' "$source/CHANGELOG.md")
[ "$section" = "## $version ($date)" ] || fail "CHANGELOG.md's newest section is '$section', not $version ($date)"
th=$(grep -m 1 '^\.TH ' "$source/dist/pipstorm.6.in")
[[ "$th" == ".TH PIPSTORM 6 $date "* ]] || fail "the manual page's date: $th, not $date"
names=$(grep -o 'pipstorm-[0-9][0-9.]*[0-9]\.tar\.gz' "$source/docs/PACKAGING.md" | sort -u)
[ "$names" = "pipstorm-$version.tar.gz" ] ||
    fail "docs/PACKAGING.md names the tarball '$names', not pipstorm-$version.tar.gz"
for doc in README.md SECURITY.md; do
    # x.y.z or x.y.x, but not a part of an address such as 127.0.0.1
    stated=$(grep -noP '(?<![0-9.])[0-9]+\.[0-9]+\.([0-9]+|x)(?!\.?[0-9])' "$source/$doc" | head -n 1)
    [ -z "$stated" ] || fail "$doc states a version of its own ($stated): name where it is instead"
done
example=$(grep -m 1 '^pipstorm (' "$source/docs/PACKAGING.md")
[ "$example" = "pipstorm ($version-0~upstream1) unstable; urgency=medium" ] ||
    fail "docs/PACKAGING.md's debian/changelog starts '$example', not version $version-0~upstream1"
example_date=$(sed -n 's/^ -- The Pipstorm authors <[^>]*>  //p' "$source/docs/PACKAGING.md" | head -n 1)
[ "$(date -u -d "$example_date" +%F 2>/dev/null)" = "$date" ] ||
    fail "docs/PACKAGING.md's debian/changelog is of '$example_date', not $date"
echo "version test passed: $version of $date"
