#!/usr/bin/env bash
# Games saving at once into one folder, half of them each in a PID
# namespace of its own (as in a container or a sandbox that shares the
# folder): a game never takes a neighbour's fresh file for one left by a
# killed game, so no save fails, the save file ends as one whole code and
# no fresh file is left over.
set -uo pipefail
qbx=$(realpath "$1")
GAMES=10  # in each kind of place
SAVES=100
if ! unshare -p -f --mount-proc true 2>/dev/null; then
    echo "skipped: unshare -p -f --mount-proc is not allowed here (it needs root), so no game runs in a PID namespace of its own"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
{
    printf 'line U0000\nline 0\n'
    for ((i = 0; i < SAVES; i++)); do echo "key 0"; done
} >saves.session

for ((g = 0; g < GAMES; g++)); do
    "$qbx" --replay saves.session >"host$g.out" 2>&1 &
    unshare -p -f --mount-proc "$qbx" --replay saves.session >"namespace$g.out" 2>&1 &
done
wait

failed=0
for out in *.out; do
    saved=$(grep -c '修改已生效' "$out")
    if [ "$saved" != "$SAVES" ]; then
        echo "${out%.out}: $saved of $SAVES saves written; it said:"
        grep '存档失败' "$out" | sort | uniq -c
        failed=1
    fi
done
if [ "$(cat userdata.txt)" != U0000 ]; then
    echo "the save file holds '$(cat userdata.txt)', not the code saved"
    failed=1
fi
left=$(ls -A | grep -v -x -e saves.session -e userdata.txt -e '.*\.out')
if [ -n "$left" ]; then
    echo "left over in the folder: $left"
    failed=1
fi
exit $failed
