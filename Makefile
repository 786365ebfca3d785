# Thin wrapper over the CMake presets.
.PHONY: play check test test-clang bench build clean install package package-windows web format

PREFIX ?= /usr/local

build:
	cmake --preset release
	cmake --build --preset release

# The game plays in this folder: its save and version files land here
# (git ignores them) and it reads the notice pages of strings/ here.
# Ctrl+C is how a player leaves, so its status 130 is no failure, and the
# game's own ending on a refused save code (status 1) is no broken build:
# both are told in words, not as make's error. Any other status fails.
play: build
	@./build/release/qbx; status=$$?; case $$status in \
	    0 | 130) ;; \
	    1) echo "make play: the game ended on its own error (status 1), told above: nothing is broken" ;; \
	    *) exit $$status ;; \
	esac

# The fast tiers (unit, session, emulated tests) on the test build: the
# loop to run after every edit.
check:
	cmake --preset test
	cmake --build --preset test
	ctest --preset check

# Everything this machine can run, with the system's compiler (GCC on
# Debian) and with Clang, ending with one summary of both builds.
test:
	bash tests/run_all.sh

# The Clang build's part of `make test` alone.
test-clang:
	cmake --preset test-clang
	cmake --build --preset test-clang
	ctest --preset test-clang

# Lays out every C++ file by .clang-format (make check fails on one that
# is not).
format:
	bash tools/format/clang_format.sh

bench:
	cmake --preset bench
	cmake --build --preset bench
	bash bench/run.sh build/bench

# The game, its notice pages, man page, README, copyright and changelog
# under PREFIX (DESTDIR is honoured for staged installs).
install: build
	cmake --install build/release --prefix "$(PREFIX)"

# A .deb on Debian and Ubuntu (a .tar.gz elsewhere), in build/release.
package: build
	cmake --build --preset release --target package

# The Windows zip, cross-built with MinGW-w64, in build/windows.
package-windows:
	cmake --preset windows
	cmake --build --preset windows --target package

clean:
	rm -rf build

# The web edition: build/web/page, a folder of static files for any web
# server. Needs Emscripten and the page's npm packages (fetched once).
# Emscripten's tools need Debian's node modules where node is not Debian's.
web: export NODE_PATH := $(or $(NODE_PATH),/usr/share/nodejs)
web:
	[ -d web/node_modules/@xterm/xterm ] || npm ci --prefix web --no-audit --no-fund
	emcmake cmake --preset web
	cmake --build --preset web
