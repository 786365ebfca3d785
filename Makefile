# Thin wrapper over the CMake presets.
.PHONY: play test bench build clean

build:
	cmake --preset release
	cmake --build --preset release

play: build
	cd build/release && ./qbx

test:
	cmake --preset test
	cmake --build --preset test
	ctest --preset test

bench:
	cmake --preset bench
	cmake --build --preset bench
	bash bench/run.sh build/bench

clean:
	rm -rf build
