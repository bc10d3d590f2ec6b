# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the release checks: the scratch directory and failure helper of
# the other tests, make run as a user runs it, and copies of the checkout.

# shellcheck source-path=SCRIPTDIR source=../dist/staging.sh
. "$(dirname "${BASH_SOURCE[0]}")/../dist/staging.sh"

# user_make ARGUMENT...: make as typed at a shell, not as a make that a make
# test run has started: no flags or job server of that one.
user_make() {
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make "$@"
}

# copy_checkout SOURCE DEST: the checkout's files as they are now, committed
# or not, without what git ignores (build/ among them), and its history
# through a link to its .git, so that the copy builds as the checkout would.
copy_checkout() {
    mkdir -p "$2"
    local file
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            # Deleted but not yet committed: not there to copy.
            if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
        done | tar -c --null -T - -f -) | tar -x -C "$2" || fail "cannot copy $1 to $2"
    ln -s "$(cd "$1" && pwd)/.git" "$2/.git"
}
