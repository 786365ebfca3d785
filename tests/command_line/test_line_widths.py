"""Every line qbx prints of its own (usage, --help, --keys in both key
modes, option mistakes) fits a terminal of 80 columns.

--help and --keys run in a pseudo-terminal: one that stays silent gets the
approximate key mode, one that answers the keyboard probe as kitty does
gets exact keys.

usage: python3 test_line_widths.py PATH_TO_QBX
"""

import os
import re
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from pty_run import run_in_pty  # noqa: E402

COLUMNS = 80
# The kitty keyboard protocol's answers: its flags, then the device
# attributes that close each query.
AS_KITTY = {b"\x1b[?u\x1b[?2026$p\x1b[>0q\x1b[c": b"\x1b[?0u\x1b[?62c", b"\x1b[>11u\x1b[?u\x1b[<u\x1b[c": b"\x1b[?11u\x1b[?62c"}


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def without_terminal(qbx, args, work):
    done = subprocess.run([qbx] + args, stdin=subprocess.DEVNULL, capture_output=True, timeout=30, cwd=work)
    return (done.stdout + done.stderr).decode()


def in_pty(qbx, args, answers, work):
    seen, _ = run_in_pty([qbx] + args, answers, cwd=work)
    # Without the probe's queries, which take no room on the screen.
    return re.sub(r"\x1b\[[0-9;?<>$]*[a-zA-Z]", "", seen.decode().replace("\r\n", "\n"))


def main(qbx):
    qbx = os.path.abspath(qbx)
    work = tempfile.mkdtemp(prefix="qbx-widths-")
    runs = [
        ("--help without a terminal", without_terminal(qbx, ["--help"], work), "no key mode"),
        ("--help, approximate keys", in_pty(qbx, ["--help"], {}, work), "Approximate"),
        ("--help, exact keys", in_pty(qbx, ["--help"], AS_KITTY, work), "Exact"),
        ("--keys, approximate keys", in_pty(qbx, ["--keys"], {}, work), "Approximate"),
        ("--keys, exact keys", in_pty(qbx, ["--keys"], AS_KITTY, work), "Exact"),
        ("an unknown option", without_terminal(qbx, ["--bogus"], work), "usage:"),
        ("--replay without a file", without_terminal(qbx, ["--replay"], work), "needs a file"),
        ("--replay of a missing file", without_terminal(qbx, ["--replay", "missing"], work), "not there"),
        ("--record without a file", without_terminal(qbx, ["--record"], work), "needs a file"),
        ("--colors alone", without_terminal(qbx, ["--colors"], work), "goes with"),
        ("--record with --replay", without_terminal(qbx, ["--record", "a", "--replay", "b"], work), "together"),
        ("--keys without a terminal", without_terminal(qbx, ["--keys"], work), "needs a terminal"),
        ("playing without a terminal", without_terminal(qbx, [], work), "must be a terminal"),
    ]
    failed = False
    for name, text, expected in runs:
        if expected not in text:
            print("%s: no %r in:\n%s" % (name, expected, text))
            failed = True
        for line in text.splitlines():
            if columns(line) > COLUMNS:
                print("%s: %d columns: %s" % (name, columns(line), line))
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
