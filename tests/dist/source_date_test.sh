#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The one time the package's files carry, as configure finds it, with a git
# on the PATH that notes every call: SOURCE_DATE_EPOCH when it is set, git
# not asked; the changelog's last entry when the source is no checkout of its
# own, also inside another repository (a packaging one), git not asked; and,
# where the source is a checkout (not a tarball's), its last commit's time.
# Usage: source_date_test.sh SOURCE
set -u
# shellcheck source-path=SCRIPTDIR source=staging.sh
. "$(dirname "$0")/staging.sh"
source=$1

mkdir -p "$work/bin"
real_git=$(command -v git)
printf '#!/bin/sh\necho "$PWD: git $*" >>"%s"\nexec %s "$@"\n' "$work/git.log" "$real_git" >"$work/bin/git"
chmod +x "$work/bin/git"

# epoch_of NAME SOURCE [VAR=VALUE...]: configures SOURCE in $work/NAME and
# prints the time the package would carry.
epoch_of() {
    local name=$1 tree=$2
    shift 2
    env -u SOURCE_DATE_EPOCH -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS PATH="$work/bin:$PATH" "$@" \
        cmake -S "$tree" -B "$work/$name" >"$work/$name.log" 2>&1 ||
        fail "cmake $tree: $(tail -n 20 "$work/$name.log")"
    sed -n 's/^set(CPACK_PIPSTORM_SOURCE_DATE_EPOCH "\(.*\)")$/\1/p' "$work/$name/CPackConfig.cmake"
}
asked_git() {
    [ -s "$work/git.log" ] && fail "$1: git was asked: $(cat "$work/git.log")"
}

got=$(epoch_of given "$source" SOURCE_DATE_EPOCH=1234567890)
[ "$got" = 1234567890 ] || fail "with SOURCE_DATE_EPOCH=1234567890 the package's time is '$got'"
asked_git "with SOURCE_DATE_EPOCH"

# The source without a checkout of its own: as it is where it is none (a
# tarball's), else its files alone, as a tarball has them, inside another
# repository.
changelog=$(dpkg-parsechangelog -l "$source/dist/changelog" -S Timestamp)
tree=$source
if [ -e "$source/.git" ]; then
    tree="$work/packaging/pipstorm"
    mkdir -p "$tree"
    (cd "$source" && git ls-files -z | tar -c --null -T - -f -) | tar -x -C "$tree"
    git -C "$work/packaging" init -q && git -C "$work/packaging" add . &&
        git -C "$work/packaging" -c user.name=p -c user.email=p@p.invalid commit -q -m p ||
        fail "cannot make the packaging repository"
fi
got=$(epoch_of outside "$tree")
[ "$got" = "$changelog" ] || fail "without a checkout of its own the package's time is '$got', not the changelog's $changelog"
asked_git "without a checkout of its own"

if [ -e "$source/.git" ]; then
    got=$(epoch_of checkout "$source")
    [ "$got" = "$(git -C "$source" log -1 --format=%ct)" ] || fail "in the checkout the package's time is '$got'"
fi
echo "source date test passed"
