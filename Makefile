# The two commands of the README, and a few for developers.
#   make play   install what is missing, build the game and start it
#   make test   install what the tests need, build them twice (plain and
#               under ASan + UBSan) and run both
#   make build  build the release game only: build/release/pipstorm
#   make sprites  build the sprite tool and redraw docs/sprites.png and
#               docs/scene.png from the built-in art
#   make install  build the game and install it under PREFIX (/usr/local),
#               staged below DESTDIR when that is set
#   make package  build the game and its Debian package:
#               build/release/pipstorm_VERSION_ARCH.deb
#   make bench  build a release game with its benchmarks, run them, print
#               the results and write them to docs/PERFORMANCE.md

JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# Keep the nested builds quiet about the directories they enter.
MAKEFLAGS += --no-print-directory

.PHONY: play build test sprites bench install package clean

build:
	@scripts/install-deps.sh build
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Through the launcher, as the desktop menu starts the game.
play: build
	@scripts/play.sh build/release/pipstorm-launcher

test:
	@scripts/install-deps.sh test
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)
	@ctest --preset test -j $(JOBS)
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

sprites:
	@scripts/install-deps.sh build
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target sprite_png -j $(JOBS)
	@mkdir -p docs
	@build/release/sprite_png docs

install: build
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

package: build
	@scripts/install-deps.sh package
	@cd build/release && cpack -G DEB

bench:
	@scripts/install-deps.sh bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@bench/run.sh build/bench

clean:
	rm -rf build
