#!/usr/bin/env bash
# The game on Windows, as far as Linux can show it: cross-builds qbx.exe with
# MinGW-w64 (incrementally, in build/windows-check), then under Wine plays
# every recorded journey of tests/sessions through --replay, compared with
# its expected screens as on Linux, drives the console backend in a
# terminal (console_under_wine.py), reads the mazes back from a console
# window (console_window_under_wine.py), types at a console window of the
# game's own (console_window_keys_under_wine.py), checks that a save takes
# away what a killed game left, and builds the zip a player unpacks, whose
# stripped qbx.exe plays from another folder.
#
# usage: run_windows_checks.sh SOURCE_DIR
# Exits 77 (skipped) when MinGW-w64 or Wine is missing, unless CI is set.
set -euo pipefail
source "$(dirname "$0")/../support/own_tree.sh"
source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
build=$source_dir/build/windows-check

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null && command -v wineboot >/dev/null && command -v wineserver >/dev/null ||
    missing+=(wine)
command -v python3 >/dev/null || missing+=(python3)
cannot_check_without "the Windows build" "${missing[@]}"

own_tree "$build"

cd "$source_dir"
[ -f "$build/CMakeCache.txt" ] || quietly "$build/configure.log" cmake --preset windows -B "$build"
quietly "$build/build.log" cmake --build "$build" --target all qbx_console_cells
[ "$build/fake-curl.exe" -nt "$here/fake_curl.cpp" ] ||
    quietly "$build/fake-curl.log" x86_64-w64-mingw32-g++-posix -municode -static -O1 \
        -o "$build/fake-curl.exe" "$here/fake_curl.cpp"

# A private Wine, quiet and headless: no Mono or Gecko installers, no
# windows on anyone's display.
export WINEPREFIX=$build/wineprefix
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
[ -f "$WINEPREFIX/system.reg" ] || quietly "$build/wineboot.log" wineboot -i
# curl.exe is part of Windows but not of Wine: the stand-in goes where the
# game looks for it.
cp "$build/fake-curl.exe" "$WINEPREFIX/drive_c/windows/system32/curl.exe"

# run_session.sh takes the game's path and copies strings/ from beside it.
wrapper=$build/qbx-under-wine
printf '#!/usr/bin/env bash\nexec wine %q "$@"\n' "$build/qbx.exe" >"$wrapper"
chmod +x "$wrapper"

sessions=("$source_dir"/tests/sessions/*.session)
failed=()
for session in "${sessions[@]}"; do
    name=$(basename "$session" .session)
    if ! bash "$source_dir/tests/sessions/run_session.sh" "$wrapper" "$session"; then
        failed+=("session $name")
    fi
done
# A save takes away the fresh file that a game killed in the middle of a
# save left (nobody has written it for long), and leaves the player's own
# files and a fresh file just made alone.
stale=$(mktemp -d)
printf 'line Q0000\nline 0\nkey 0\n' >"$stale/save.session"
touch -d '1 hour ago' "$stale/userdata.txt.4000000-0-1.tmp" "$stale/userdata.txt.backup.tmp"
touch "$stale/userdata.txt.4000001-0-1.tmp"
if ! (cd "$stale" && wine "$build/qbx.exe" --replay save.session >replay.txt 2>&1) ||
    [ "$(cat "$stale/userdata.txt" 2>/dev/null)" != Q0000 ] || [ -e "$stale/userdata.txt.4000000-0-1.tmp" ] ||
    [ ! -e "$stale/userdata.txt.backup.tmp" ] || [ ! -e "$stale/userdata.txt.4000001-0-1.tmp" ]; then
    ls -l "$stale"
    failed+=("a save taking away a killed game's fresh file")
fi
rm -rf "$stale"
python3 "$here/console_under_wine.py" "$build/qbx.exe" "$build/strings" || failed+=("the console under Wine")
if command -v xvfb-run >/dev/null && command -v wineconsole >/dev/null; then
    python3 "$here/console_window_under_wine.py" "$build/qbx_console_cells.exe" || failed+=("the mazes in a Wine console window")
elif [ -n "${CI:-}" ]; then
    failed+=("the mazes in a Wine console window (xvfb-run or wineconsole missing)")
else
    echo "skipped: the mazes in a Wine console window (needs xvfb-run and wineconsole)"
fi
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v wineconsole >/dev/null; then
    python3 "$here/console_window_keys_under_wine.py" "$build/qbx.exe" "$build/strings" ||
        failed+=("keys typed at a Wine console window")
elif [ -n "${CI:-}" ]; then
    failed+=("keys typed at a Wine console window (Xvfb, xdotool or wineconsole missing)")
else
    echo "skipped: keys typed at a Wine console window (needs xvfb, xdotool and wineconsole)"
fi

# The zip: one folder holding qbx.exe without symbols or debug information,
# strings/ and the read-me. Unpacked, the game finds its notice pages
# beside itself when started from anywhere.
rm -f "$build"/qbx-*-win64.zip
quietly "$build/package.log" cmake --build "$build" --target package
unpacked=$build/unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$build"/qbx-*-win64.zip)
folder=$(echo "$unpacked"/qbx-*-win64)
files=$(cd "$folder" && find . -type f | LC_ALL=C sort)
expected="./README.txt
./qbx.exe
./strings/notice1.qbx
./strings/notice2.qbx"
if [ "$files" != "$expected" ]; then
    printf 'the zip holds:\n%s\nexpected:\n%s\n' "$files" "$expected"
    failed+=("the zip's files")
fi
sections=$(x86_64-w64-mingw32-objdump -h "$folder/qbx.exe")
symbols=$(x86_64-w64-mingw32-objdump -t "$folder/qbx.exe" | grep -c '^\[' || true)
if [[ "$sections" == *.debug_* ]] || [ "$symbols" != 0 ]; then
    failed+=("a stripped qbx.exe in the zip ($symbols symbols)")
fi
bash "$source_dir/tests/install/plays_from_anywhere.sh" wine "$folder/qbx.exe" || failed+=("the unpacked zip")

if [ ${#failed[@]} -gt 0 ]; then
    printf 'failed under Wine: %s\n' "${failed[@]}"
    exit 1
fi
echo "qbx.exe built; ${#sessions[@]} sessions, the console checks and the unpacked zip passed under Wine"
