#!/usr/bin/env bash
# `make package` on Debian: builds the release game in its own tree
# (build/package-check, incrementally) and its .deb, then checks what the
# package holds and what it declares, and has lintian judge it.
#
# usage: deb_test.sh SOURCE_DIR
# Exits 77 (skipped) without Debian's packaging tools, unless CI is set;
# lintian is only required under CI.
set -euo pipefail
source "$(dirname "$0")/../support/own_tree.sh"
source_dir=$(cd "$1" && pwd)
build=$source_dir/build/package-check

missing=()
for tool_and_package in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev readelf:binutils; do
    command -v "${tool_and_package%:*}" >/dev/null || missing+=("${tool_and_package%:*} (Debian: ${tool_and_package#*:})")
done
cannot_check_without "the .deb" "${missing[@]}"

own_tree "$build"
cd "$source_dir"
[ -f "$build/CMakeCache.txt" ] || quietly "$build/configure.log" cmake --preset release -B "$build"
rm -f "$build"/qbx_*.deb
quietly "$build/package.log" cmake --build "$build" --target package
debs=("$build"/qbx_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "no single qbx_*.deb in $build"; exit 1; }
deb=${debs[0]}

failed=0
expected="./usr/games/qbx
./usr/share/doc/qbx/README.md
./usr/share/doc/qbx/changelog.gz
./usr/share/doc/qbx/copyright
./usr/share/man/man6/qbx.6.gz
./usr/share/qbx/strings/notice1.qbx
./usr/share/qbx/strings/notice2.qbx"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)
if [ "$files" != "$expected" ]; then
    printf 'the package holds:\n%s\nexpected:\n%s\n' "$files" "$expected"
    failed=1
fi

# Depends comes from the libraries the binary links, so it names at least
# the C and C++ runtimes with their versions.
depends=$(dpkg-deb --field "$deb" Depends)
for library in 'libc6 (>= ' 'libstdc++6 (>= '; do
    [[ "$depends" == *"$library"* ]] || { echo "Depends: '$depends' lacks $library"; failed=1; }
done
recommends=$(dpkg-deb --field "$deb" Recommends)
[ "$recommends" = "curl, xdg-utils" ] || { echo "Recommends: '$recommends'"; failed=1; }

# A release binary carries neither a symbol table nor debug information.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
if readelf -S "$work/usr/games/qbx" | grep -E '\.symtab|\.debug_'; then
    echo "the packaged qbx is not stripped"
    failed=1
fi
# From /usr/games the game still finds its notice pages in /usr/share/qbx.
bash "$source_dir/tests/install/plays_from_anywhere.sh" "$work/usr/games/qbx" || failed=1

# Debian's own judgement: no errors, no warnings.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" 2>/dev/null || { echo "lintian finds faults in the package"; failed=1; }
elif [ -n "${CI:-}" ]; then
    echo "lintian is missing"
    failed=1
fi
exit $failed
