#!/usr/bin/env bash
# `cmake --install` into a temporary prefix lays out the game, which then
# plays from an unrelated folder, and still does once the prefix is moved;
# its --help names the save file in the folder it is started in.
#
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/prefix" >"$root/install.log" || { cat "$root/install.log"; exit 1; }

expected="bin/qbx
share/doc/qbx/README.md
share/doc/qbx/changelog.gz
share/doc/qbx/copyright
share/man/man6/qbx.6.gz
share/qbx/strings/notice1.qbx
share/qbx/strings/notice2.qbx"
installed=$(cd "$root/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
    printf 'installed:\n%s\nexpected:\n%s\n' "$installed" "$expected"
    exit 1
fi
if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$root/prefix/share/man/man6/qbx.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || { echo "the man page has faults:"; echo "$warnings"; exit 1; }
fi

# --help names where the save goes: the folder the game is started in.
mkdir "$root/player"
help=$(cd "$root/player" && "$root/prefix/bin/qbx" --help)
save=$(cd "$root/player" && pwd -P)/userdata.txt
[[ "$help" == *"Save file: $save"* ]] || { echo "--help does not name $save:"; echo "$help"; exit 1; }

bash "$here/plays_from_anywhere.sh" "$root/prefix/bin/qbx"
mv "$root/prefix" "$root/moved"
bash "$here/plays_from_anywhere.sh" "$root/moved/bin/qbx"
