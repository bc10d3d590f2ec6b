# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# The two commands of the README, and a few for developers.
#   make play   install what is missing, build the game and start it
#   make test   install what the tests need, then run each workflow of
#               TEST_WORKFLOWS: the web edition, the tests built twice with
#               g++ (plain and under ASan + UBSan), the unit tests built with
#               clang, the fuzz target over its seeds, and the release checks
#   make build  build the release game only: build/release/pipstorm
#   make sprites  build the sprite tool and redraw docs/sprites.png and
#               docs/scene.png from the built-in art
#   make install  build the game and install it under PREFIX (/usr/local),
#               staged below DESTDIR when that is set
#   make uninstall  remove what the last make install put in place
#   make package  build the game hardened and its Debian package:
#               build/package/pipstorm_VERSION_ARCH.deb
#   make dist   the release tarball of the last commit and its checksum:
#               DIST_DIR/pipstorm-VERSION.tar.gz and .sha256 (build/dist)
#   make bench  build a release game with its benchmarks, run them, print
#               the results and write them to docs/PERFORMANCE.md
#   make web    build the web edition with Emscripten into build/web/
#   make play-web  build it and serve build/web/ on 127.0.0.1 (PORT=, or a
#               free port); open the address it prints
#   make leaderboard  build the web edition and run the daily board's server
#               here: a PostgreSQL cluster under build/leaderboard, the
#               server, a worker, and the page told of them; Ctrl-C stops all
#   make fuzz   build the fuzz targets (clang, libFuzzer) and fuzz the game and
#               its replay records for FUZZ_SECONDS (60) on every core; the
#               corpora grow in build/fuzz/corpus and build/fuzz/replay-corpus,
#               failing inputs land in build/fuzz

JOBS := $(shell nproc 2>/dev/null || echo 2)
# Every build and test run of a workflow uses all the cores.
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
DIST_DIR ?= build/dist
# Keep the nested builds quiet about the directories they enter.
MAKEFLAGS += --no-print-directory

# Run as root (sudo make install) in a checkout of another user's, the build
# steps run as that user, so that no file of root's in build/ stops their
# next make build or make clean.
OWNER := $(shell stat -c %u:%g .)
AS_OWNER := $(if $(filter 0,$(shell id -u)),$(if $(filter 0:%,$(OWNER)),,setpriv --reuid=$(firstword $(subst :, ,$(OWNER))) --regid=$(lastword $(subst :, ,$(OWNER))) --clear-groups))
MANIFEST := build/release/install_manifest.txt

.PHONY: play build test sprites bench fuzz install uninstall package dist web play-web leaderboard clean

# What make test runs, in this order, each a workflow preset of
# CMakePresets.json (configure, build, test), whose test preset says which of
# the tree's tests run. The web edition comes first: build/test's web tests
# read its build. The release checks come last: each builds the game anew.
TEST_WORKFLOWS := web test asan clang fuzz release-checks

build:
	@scripts/install-deps.sh build
	@$(AS_OWNER) cmake --workflow --preset release

# Through the launcher, as the desktop menu starts the game.
play: build
	@scripts/play.sh build/release/pipstorm-launcher

test:
	@scripts/install-deps.sh test
	@for workflow in $(TEST_WORKFLOWS); do cmake --workflow --preset $$workflow || exit 1; done

sprites: build
	@mkdir -p docs
	@build/release/sprite_png docs

# CMake writes the list of what it installed to $(MANIFEST), which make
# uninstall reads; it stays the build tree owner's file.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"
	@$(if $(AS_OWNER),chown $(OWNER) $(MANIFEST))

uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall.sh $(MANIFEST)

# CPack gives the .deb's own members the modes of the files it makes for
# them, so it runs under one umask: two runs give the same package.
package:
	@scripts/install-deps.sh package
	@umask 022 && $(AS_OWNER) cmake --workflow --preset package

dist:
	@$(AS_OWNER) scripts/make-dist.sh $(DIST_DIR)

bench:
	@scripts/install-deps.sh bench
	@$(MAKE) web
	@cmake --workflow --preset bench
	@bench/run.sh build/bench

# The web preset sets emcc's environment for this build alone: Node's path to
# Debian's acorn, and a cache of Emscripten's system libraries in build/ (the
# packaged one is read-only and frozen; the empty EM_FROZEN_CACHE unfreezes
# ours). A fresh checkout fills that cache once, on its first build. It
# empties CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS: a distribution's are the
# host's, for native code, and break a WebAssembly build.
web:
	@scripts/install-deps.sh web
	@cmake --workflow --preset web

play-web: web
	@scripts/play-web.sh build/web

# The server's npm packages go into build/leaderboard/packages, never the
# checkout or the home folder.
leaderboard: web
	@scripts/install-deps.sh leaderboard
	@$(AS_OWNER) scripts/server-packages.sh build/leaderboard/packages
	@NODE_PATH=build/leaderboard/packages/node_modules node server/tools/run-local.js \
		build/leaderboard build/web build/web-build

fuzz:
	@scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@fuzz/run.sh fuzz build/fuzz $(FUZZ_SECONDS) $(JOBS) build/fuzz/fuzz/pipstorm_fuzz \
		build/fuzz/fuzz/replay_fuzz

clean:
	rm -rf build
