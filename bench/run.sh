#!/bin/sh
# Runs the benchmarks of a bench build: bash bench/run.sh build/bench
set -e
build=${1:?usage: bench/run.sh BUILD_DIR}
for bench in narration redraw pipe_run; do
    "$build/bench/qbx_bench_$bench"
done
