# Thin wrapper over the CMake presets.
.PHONY: play test test-clang bench build clean web

build:
	cmake --preset release
	cmake --build --preset release

play: build
	cd build/release && ./qbx

# The suite with the system's compiler (GCC on Debian), then with Clang.
test:
	cmake --preset test
	cmake --build --preset test
	ctest --preset test
	$(MAKE) test-clang

test-clang:
	cmake --preset test-clang
	cmake --build --preset test-clang
	ctest --preset test-clang

bench:
	cmake --preset bench
	cmake --build --preset bench
	bash bench/run.sh build/bench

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
