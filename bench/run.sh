#!/bin/sh
# Runs every benchmark of a bench build (bench/NAME_bench.cpp is the program
# qbx_bench_NAME) and prints its figures beside their goals; it asserts
# nothing. usage: bash bench/run.sh build/bench
set -e
build=${1:?usage: bench/run.sh BUILD_DIR}
found=0
for bench in "$build"/bench/qbx_bench_*; do
    [ -x "$bench" ] || continue
    found=1
    echo "== ${bench##*/qbx_bench_}"
    "$bench"
done
[ $found = 1 ] || { echo "no benchmarks in $build/bench: build the bench preset first" >&2; exit 1; }
