#!/usr/bin/env bash
# The web edition: builds it with Emscripten (incrementally, in build/web,
# as `make web` does) and plays it in headless Chromium (*.test.mjs), on
# desktop windows and emulated phones and tablets.
# Screenshots go to build/web-screenshots.
#
# usage: run_web_checks.sh SOURCE_DIR
# Exits 77 (skipped) when Emscripten, Chromium, node or the page's npm
# packages are missing, unless CI is set.
set -euo pipefail
source "$(dirname "$0")/../support/own_tree.sh"
source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
build=$source_dir/build/web

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || [ -n "${QBX_CHROMIUM:-}" ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
for module in @xterm/xterm playwright-core axe-core; do
    [ -d "$source_dir/web/node_modules/$module" ] ||
        { missing+=("the page's npm packages (run npm ci --prefix web)"); break; }
done
cannot_check_without "the web edition" "${missing[@]}"

# Emscripten's tools need Debian's node modules where node is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
own_tree "$build"

cd "$source_dir"
[ -f "$build/CMakeCache.txt" ] || quietly "$build/configure.log" emcmake cmake --preset web
quietly "$build/build.log" cmake --build --preset web

export QBX_PAGE_DIR=$build/page
export QBX_ARTIFACT_DIR=$source_dir/build/web-screenshots
node --test --test-concurrency=1 "$here"/*.test.mjs
