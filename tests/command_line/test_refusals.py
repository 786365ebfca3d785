"""What qbx cannot do as asked it refuses with a message and status 2,
before it takes the terminal over: a record file it cannot open at once
(a FIFO nobody reads would hang the open), output of --help or --version
that cannot be written, and a recording to watch that is not there, an idle
limit that is no time, or no terminal to watch in.

usage: python3 test_refusals.py PATH_TO_QBX
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from pty_run import run_in_pty  # noqa: E402

TAKEN_OVER = b"\x1b[?1049h"  # the game's own screen


def in_pty(qbx, args):
    seen, status = run_in_pty([qbx] + args, seconds=10)
    return seen, status


def into_full_disk(qbx, args):
    with open("/dev/full", "wb") as full:
        done = subprocess.run([qbx] + args, stdin=subprocess.DEVNULL, stdout=full, stderr=subprocess.PIPE, timeout=30)
    return done.stderr, done.returncode


def main(qbx):
    qbx = os.path.abspath(qbx)
    os.chdir(tempfile.mkdtemp(prefix="qbx-refusals-"))
    os.mkfifo("unread.fifo")
    with open("ok.session", "w") as f:
        f.write("line Q0000\nline 0\n")
    cases = [
        ("--record with no name", in_pty, ["--record", ""], b"no name"),
        ("--record into a FIFO nobody reads", in_pty, ["--record", "unread.fifo"], b"nothing reads from it"),
        ("--record into a folder", in_pty, ["--record", "."], b"cannot record the session"),
        ("--help into a full disk", into_full_disk, ["--help"], b"cannot write"),
        ("--version into a full disk", into_full_disk, ["--version"], b"cannot write"),
        ("--watch with nothing there", in_pty, ["--watch", "missing.session"], b"not there"),
        ("--watch of a folder", in_pty, ["--watch", "."], b"not a regular file"),
        ("--watch with no idle limit", in_pty, ["--watch", "ok.session", "--idle-limit", "soon"], b"--idle-limit needs"),
        ("--idle-limit past an hour", in_pty, ["--idle-limit", "3601", "--watch", "ok.session"], b"--idle-limit needs"),
        ("--idle-limit alone", in_pty, ["--idle-limit", "2"], b"goes with --watch"),
        ("--watch while recording", in_pty, ["--watch", "ok.session", "--record", "x.session"], b"--watch FILE goes"),
        ("--watch without a terminal", into_full_disk, ["--watch", "ok.session"], b"needs a terminal"),
    ]
    failed = False
    for name, run, args, message in cases:
        seen, status = run(qbx, args)
        if status != 2 or message not in seen or TAKEN_OVER in seen:
            print("%s: status %s (2 expected, with %r, the terminal untouched):\n%r" % (name, status, message, seen))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
