#!/bin/sh
# Runs every benchmark of a bench build (bench/NAME_bench.cpp is the program
# qbx_bench_NAME), the web edition's start (web_start.mjs) and the
# terminal-time benchmark in real terminals, and prints their figures
# beside their goals; it asserts nothing.
# usage: bash bench/run.sh build/bench
set -e
build=${1:?usage: bench/run.sh BUILD_DIR}
found=0
for bench in "$build"/bench/qbx_bench_*; do
    [ -x "$bench" ] || continue
    found=1
    echo "== ${bench##*/qbx_bench_}"
    # A benchmark that hangs (a pty that lost a keystroke) is reported and
    # the others still run: the figures are for reading, not for failing.
    status=0
    timeout 600 "$bench" || status=$?
    [ $status = 0 ] || echo "${bench##*/qbx_bench_}: not measured (ended with status $status; 124 is a timeout)"
done
[ $found = 1 ] || { echo "no benchmarks in $build/bench: build the bench preset first" >&2; exit 1; }
# The web edition's start on slow networks (skipped without a web build or Chromium).
if command -v node >/dev/null && [ -d "$(dirname "$0")/../web/node_modules/playwright-core" ]; then
    echo "== web_start"
    node "$(dirname "$0")/web_start.mjs"
fi
echo "== terminal_time"
python3 "$(dirname "$0")/terminal_time.py" "$build"
