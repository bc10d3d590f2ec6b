#!/usr/bin/env bash
# Installs the Debian packages a task needs, and only those that are missing.
# Usage: scripts/install-deps.sh build|test|bench|package ...
# Safe to run again and again: with nothing missing it prints nothing and exits 0.
set -euo pipefail

packages_for() {
    case "$1" in
    build) echo "cmake make g++ pkg-config libsdl1.2-compat-dev zlib1g-dev" ;;
    test) echo "cmake make g++ pkg-config libsdl1.2-compat-dev zlib1g-dev googletest libgtest-dev libgmock-dev" \
        "xvfb xdotool imagemagick valgrind clang-tidy cppcheck clang-format" \
        "dpkg-dev file desktop-file-utils man-db" \
        "libbenchmark-dev libpng-dev" ;;
    bench) echo "cmake make g++ pkg-config libsdl1.2-compat-dev zlib1g-dev libbenchmark-dev" ;;
    package) echo "cmake make g++ pkg-config libsdl1.2-compat-dev zlib1g-dev dpkg-dev file desktop-file-utils man-db" ;;
    *)
        echo "install-deps: unknown task '$1' (build, test, bench or package)" >&2
        exit 2
        ;;
    esac
}

wanted=()
for task in "$@"; do
    # shellcheck disable=SC2207
    wanted+=($(packages_for "$task"))
done

missing=()
for pkg in "${wanted[@]}"; do
    case " ${missing[*]-} " in *" $pkg "*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: no apt-get here; please install these packages yourself: ${missing[*]}" >&2
    exit 1
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not root and no sudo; please install as root: ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A fresh machine has empty package lists; refresh them only when an install fails for that.
if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update >>"$log" 2>&1
    if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
        tail -n 20 "$log" >&2
        echo "install-deps: apt-get could not install: ${missing[*]}" >&2
        exit 1
    fi
fi
