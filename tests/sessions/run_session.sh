#!/usr/bin/env bash
# Replays NAME.session through the game in a fresh folder and compares:
#   NAME.expected  what the player saw (the replay's output, UTF-8)
#   NAME.userdata  the save file afterwards (optional)
#   NAME.status    the exit status (optional, default 0)
#   NAME.setup/    files laid in the folder before the game starts (optional)
# A line "#! --colors" in the session adds the colour marks.
set -euo pipefail
qbx=$1
session=$2
base=${session%.session}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$(dirname "$qbx")/strings" "$work/strings"
[ -d "$base.setup" ] && cp -r "$base.setup/." "$work/"
flags=()
grep -q '^#! --colors' "$session" && flags+=(--colors)

status=0
(cd "$work" && "$qbx" --replay "$session" "${flags[@]}" >"$work/out.txt" 2>"$work/err.txt") || status=$?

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
exit $failed
