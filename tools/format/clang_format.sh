#!/usr/bin/env bash
# Lays out every C++ file git tracks by .clang-format, or with --check says
# which files it would change (exit 1) without touching them.
# Layouts differ between clang-format versions, so the check runs only with
# the version the tree is laid out by; another version, or none, is a skip.
set -uo pipefail
cd "$(dirname "$0")/../.."

FORMATTED_WITH=14
SKIP=77

version=$(clang-format --version 2>/dev/null | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ -z "$version" ]; then
    echo "skipped: no clang-format (Debian: clang-format)"
    exit $SKIP
fi

if ! files=$(git ls-files -- '*.cpp' '*.h' 2>/dev/null); then
    echo "skipped: not a git checkout, so no list of the tree's files"
    exit $SKIP
fi
mapfile -t files <<<"$files"
if [ "${1:-}" != "--check" ]; then
    clang-format -i -- "${files[@]}"
    exit 0
fi

if [ "$version" != "$FORMATTED_WITH" ]; then
    echo "skipped: clang-format $version lays code out otherwise than $FORMATTED_WITH, which the tree follows"
    exit $SKIP
fi
# clang-format names each file it would change in its warnings; a line
# written whole is never mixed with another batch's.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -n 25 sh -c 'clang-format --dry-run -Werror "$@" 2>&1 |
        sed -u -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p"' sh | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'not laid out by .clang-format (make format fixes them):\n'
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "every C++ file is laid out by .clang-format"
