#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Installs the Debian packages a task needs, and only those that are missing.
# Usage: scripts/install-deps.sh build|test|bench|package|web|fuzz|leaderboard ...
# Safe to run again and again: with nothing missing it prints nothing and exits 0.
# It never removes a package: what is here already counts, from whichever
# package or source it came (see present), and apt-get runs with --no-remove.
# Without apt-get or dpkg it only checks, by commands and pkg-config modules.
set -euo pipefail

packages_for() {
    case "$1" in
    build) echo "cmake make g++ pkg-config libsdl1.2-compat-dev zlib1g-dev" ;;
    # The page's icons come from the icon tool, built for the host; terser
    # makes the glue smaller, esbuild bundles the page's modules.
    web) echo "cmake make emscripten terser esbuild python3 g++ zlib1g-dev" ;;
    fuzz) echo "cmake make clang libclang-rt-14-dev" ;;
    # The leaderboard's server runs on node with packages from npm, on a
    # PostgreSQL cluster of its own (Debian's initdb and pg_ctl).
    leaderboard) echo "$(packages_for web) nodejs npm postgresql" ;;
    package) echo "$(packages_for build) dpkg-dev file desktop-file-utils man-db" ;;
    # The web edition's frame and page are measured in headless Chromium, the
    # page by Lighthouse too, from npm.
    bench) echo "$(packages_for build) libbenchmark-dev $(packages_for leaderboard)" \
        "chromium chromium-driver python3-selenium npm" ;;
    test) echo "$(packages_for package) $(packages_for bench) $(packages_for fuzz)" \
        "googletest libgtest-dev libgmock-dev libpng-dev" \
        "xvfb xdotool x11-utils imagemagick valgrind clang-tidy cppcheck clang-format" \
        "lintian devscripts debhelper reuse appstream appstream-util mandoc npm python3-pytest nginx" ;;
    *)
        echo "install-deps: unknown task '$1' (build, test, bench, package, web, fuzz or leaderboard)" >&2
        exit 2
        ;;
    esac
}

# Other packages that serve as well as this one: Debian's classic SDL 1.2
# development package builds the game as the compatibility one does.
substitutes() {
    case "$1" in
    libsdl1.2-compat-dev) echo "libsdl1.2-dev" ;;
    esac
}

# What a package brings, to look for where there is no package database or the
# package is not installed: "pc:MODULE", a pkg-config module, "cmd:NAME", a
# command on the PATH, "py:MODULE", a module of Debian's own python3, or
# "rt:NAME", a runtime library that clang 14 finds. A package not listed brings
# the command of its name.
brings() {
    case "$1" in
    libsdl1.2-compat-dev | libsdl1.2-dev) echo pc:sdl ;;
    zlib1g-dev) echo pc:zlib ;;
    googletest | libgtest-dev) echo pc:gtest ;;
    libgmock-dev) echo pc:gmock ;;
    libbenchmark-dev) echo pc:benchmark ;;
    libpng-dev) echo pc:libpng ;;
    xvfb) echo cmd:Xvfb ;;
    x11-utils) echo cmd:xprop ;;
    devscripts) echo cmd:hardening-check ;;
    debhelper) echo cmd:dh ;;
    imagemagick) echo cmd:identify ;;
    dpkg-dev) echo cmd:dpkg-shlibdeps ;;
    desktop-file-utils) echo cmd:desktop-file-validate ;;
    man-db) echo cmd:man ;;
    clang) echo cmd:clang++-14 ;;
    libclang-rt-14-dev) echo rt:fuzzer ;;
    appstream) echo cmd:appstreamcli ;;
    emscripten) echo cmd:emcc ;;
    chromium-driver) echo cmd:chromedriver ;;
    python3-selenium) echo py:selenium ;;
    python3-pytest) echo py:pytest ;;
    nodejs) echo cmd:node ;;
    postgresql) echo cmd:/usr/lib/postgresql/15/bin/initdb ;;
    *) echo "cmd:$1" ;;
    esac
}

installed() {
    command -v dpkg-query >/dev/null 2>&1 &&
        dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Whether a package, or one of its substitutes, or what it brings is here.
present() {
    local pkg what
    for pkg in "$1" $(substitutes "$1"); do
        installed "$pkg" && return 0
        what=$(brings "$pkg")
        case "$what" in
        pc:*) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "${what#pc:}" && return 0 ;;
        cmd:*) command -v "${what#cmd:}" >/dev/null 2>&1 && return 0 ;;
        py:*) [ -x /usr/bin/python3 ] && /usr/bin/python3 -c "import ${what#py:}" 2>/dev/null && return 0 ;;
        rt:*)
            command -v clang++-14 >/dev/null 2>&1 &&
                [ -e "$(clang++-14 -print-file-name="libclang_rt.${what#rt:}-$(uname -m).a")" ] && return 0
            ;;
        esac
    done
    return 1
}

wanted=()
for task in "$@"; do
    # shellcheck disable=SC2207
    wanted+=($(packages_for "$task"))
done

missing=()
for pkg in "${wanted[@]}"; do
    case " ${missing[*]-} " in *" $pkg "*) continue ;; esac
    present "$pkg" || missing+=("$pkg")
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
apt_install() {
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends --no-remove "${missing[@]}" >>"$log" 2>&1
}
# A fresh machine has empty package lists; refresh them only when an install fails for that.
if ! apt_install; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update >>"$log" 2>&1
    if ! apt_install; then
        tail -n 20 "$log" >&2
        echo "install-deps: apt-get could not install: ${missing[*]}" >&2
        echo "install-deps: (it removes no package to make room; one may stand in the way)" >&2
        exit 1
    fi
fi
