#!/usr/bin/env bash
# The game started from a folder that holds none of its files still finds
# both notice pages: plays notice_pages.session there and looks for the
# titles of the shipped pages on screen.
#
# usage: plays_from_anywhere.sh QBX [ARG...]   (a path, or a name on PATH)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pages=$here/../../strings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
(cd "$work" && "$@" --replay "$here/notice_pages.session" >"$work/out.txt" 2>"$work/err.txt") || status=$?
if [ "$status" != 0 ]; then
    echo "$* --replay ended with status $status"
    cat "$work/err.txt"
    exit 1
fi
failed=0
for n in 1 2; do
    # A title is the page's first 17 bytes (GBK).
    title=$(head -c 17 "$pages/notice$n.qbx" | iconv -f GBK -t UTF-8)
    if ! grep -qxF "$title" "$work/out.txt"; then
        echo "notice page $n ($title) not shown by $* started in an empty folder"
        failed=1
    fi
done
[ "$failed" = 0 ] || cat "$work/out.txt"
exit $failed
