#!/usr/bin/env bash
# The web edition: builds it with Emscripten (incrementally, in build/web,
# as `make web` does) and plays it in headless Chromium (game.test.mjs).
# Screenshots go to build/web-screenshots.
#
# usage: run_web_checks.sh SOURCE_DIR
# Exits 77 (skipped) when Emscripten, Chromium, node or the page's npm
# packages are missing, unless CI is set.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
build=$source_dir/build/web

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || [ -n "${QBX_CHROMIUM:-}" ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
for module in @xterm/xterm playwright-core; do
    [ -d "$source_dir/web/node_modules/$module" ] || missing+=("$module (npm ci in web/)")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "cannot check the web edition without: ${missing[*]}"
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi

# Emscripten's tools need Debian's node modules where node is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$build"
exec 9>"$build/.lock"
flock 9

quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        echo "failed: $*"
        cat "$log"
        exit 1
    fi
}

cd "$source_dir"
[ -f "$build/CMakeCache.txt" ] || quietly "$build/configure.log" emcmake cmake --preset web
quietly "$build/build.log" cmake --build --preset web

export QBX_PAGE_DIR=$build/page
export QBX_ARTIFACT_DIR=$source_dir/build/web-screenshots
node --test "$here/game.test.mjs"
