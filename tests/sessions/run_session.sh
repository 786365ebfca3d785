#!/usr/bin/env bash
# Replays NAME.session through the game in a fresh folder and compares:
#   NAME.expected  what the player saw (the replay's output, UTF-8)
#   NAME.userdata  the save file afterwards (optional)
#   NAME.status    the exit status (optional, default 0)
#   NAME.setup/    files laid in the folder before the game starts (optional)
# A line "#! OPTION..." in the session passes replay options to the game:
# --colors adds the colour marks, --summary leaves out the frames of
# real-time play.
#
#   run_session.sh QBX SESSION      the check (what ctest runs)
#   run_session.sh --update NAME... writes the files above from what the game
#                                   does now (QBX, default build/test/qbx);
#                                   review them with git diff before committing
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Plays $1 (a .session) with the game $2 in a fresh folder $3.
play() {
    local session=$1 qbx=$2 work=$3 base=${1%.session} flags=()
    cp -r "$(dirname "$qbx")/strings" "$work/strings"
    [ -d "$base.setup" ] && cp -r "$base.setup/." "$work/"
    for option in $(sed -n 's/^#! //p' "$session"); do
        case $option in
            --colors | --summary) flags+=("$option") ;;
            *) echo "$session: unknown replay option $option" >&2; return 2 ;;
        esac
    done
    status=0
    (cd "$work" && "$qbx" --replay "$session" "${flags[@]}" >"$work/out.txt" 2>"$work/err.txt") || status=$?
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${1:-}" = --update ]; then
    shift
    [ $# -gt 0 ] || { echo "usage: $0 --update NAME..." >&2; exit 2; }
    qbx=${QBX:-$here/../../build/test/qbx}
    [ -x "$qbx" ] || { echo "no game at $qbx: build it (cmake --build --preset test) or set QBX" >&2; exit 2; }
    for name in "$@"; do
        name=$(basename "$name" .session)
        base=$here/$name
        [ -f "$base.session" ] || { echo "no session $base.session" >&2; exit 2; }
        rm -rf "$work" && mkdir "$work"
        play "$base.session" "$qbx" "$work"
        cp "$work/out.txt" "$base.expected"
        if [ -f "$work/userdata.txt" ]; then cp "$work/userdata.txt" "$base.userdata"; else rm -f "$base.userdata"; fi
        if [ "$status" != 0 ]; then echo "$status" >"$base.status"; else rm -f "$base.status"; fi
        echo "$name: written (exit status $status)"
    done
    exit 0
fi

qbx=$1
session=$2
base=${session%.session}
name=$(basename "$base")
play "$session" "$qbx" "$work"

failed=0
want_status=0
[ -f "$base.status" ] && want_status=$(cat "$base.status")
if [ "$status" != "$want_status" ]; then
    echo "exit status $status, expected $want_status"; cat "$work/err.txt"; failed=1
fi
if ! diff -u "$base.expected" "$work/out.txt"; then
    echo "the screens differ from $base.expected"; failed=1
fi
if [ -f "$base.userdata" ] && ! cmp -s "$base.userdata" "$work/userdata.txt"; then
    echo "userdata.txt holds '$(cat "$work/userdata.txt" 2>/dev/null)', expected '$(cat "$base.userdata")'"; failed=1
fi
if [ $failed != 0 ]; then
    echo "If the game is meant to show this now, write the new golden files with"
    echo "  tests/sessions/run_session.sh --update $name"
    echo "and review them with git diff before committing."
fi
exit $failed
