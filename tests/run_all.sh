#!/usr/bin/env bash
# `make test`: every test this machine can run, in two builds, then one
# summary of both.
#   test        the system's compiler (GCC on Debian: the build players
#               get): every tier, the real-terminal tests and the checks
#               that build trees of their own (Wine, .deb, web) included
#   test-clang  Clang, whose sanitizers catch other faults and which alone
#               builds the fuzz targets: the unit, session, emulated and fuzz
#               tiers; the others try the terminal, the installation or
#               trees of their own, which the compiler does not change
# Each build goes on even when the other failed, so the summary covers both.
set -uo pipefail
cd "$(dirname "$0")/.."

builds=()
failed=0
# Configures, builds and tests one preset; its results go to results.xml.
run_build() {
    local name=$1 preset=$2 results=$PWD/build/$2/results.xml start=$SECONDS
    echo "==== $name (preset $preset) ===="
    rm -f "$results"
    cmake --preset "$preset" && cmake --build --preset "$preset" &&
        ctest --preset "$preset" --output-junit "$results" || failed=1
    builds+=("build/$preset ($name, $((SECONDS - start)) s)=$results")
}

run_build "system compiler" test
run_build Clang test-clang
if ! command -v python3 >/dev/null; then
    echo "no python3 for the summary: ctest's lines above tell each build's results"
    exit $failed
fi
python3 tests/support/test_summary.py "${builds[@]}" || failed=1
exit $failed
