#!/usr/bin/env bash
# What --replay cannot read or write is an error with its own message, never
# a crash or a replay of nothing.
set -uo pipefail
qbx=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'line Q0000\nline 0\n' >ok.session

failed=0
# name | command (run in a fresh shell) | the exit status it must have
while IFS='|' read -r name command want; do
    bash -c "$command" >/dev/null 2>err.txt
    status=$?
    if [ "$status" != "$want" ] || { [ "$want" != 0 ] && ! [ -s err.txt ]; }; then
        echo "$name: exit status $status, expected $want (and a message)"; cat err.txt; failed=1
    fi
done <<CASES
endless file|timeout 10 "$qbx" --replay /dev/zero|2
a folder|"$qbx" --replay .|2
no name|"$qbx" --replay ''|2
no such file|"$qbx" --replay missing.session|2
full disk|"$qbx" --replay ok.session >/dev/full|2
closed output|"$qbx" --replay ok.session >&-|2
a newer format|printf 'qbx-session 9 qbx 9.0\nline Q0000\n' >new.session; "$qbx" --replay new.session|3
not a session|printf '{"version": 2}\n' >cast.json; "$qbx" --replay cast.json|3
a good session|"$qbx" --replay ok.session|0
CASES
exit $failed
