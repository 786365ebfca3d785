# Thin wrapper over the CMake presets.
.PHONY: play test test-clang bench build clean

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
