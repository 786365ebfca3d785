"""What --replay and --record do with sessions and files nobody checked:
control bytes in a notice page or in typed text are shown as ^X, never sent
to the terminal the replay is read in; a session's length does not change
the memory a replay takes; a session saved with a byte order mark plays;
--record onto a full disk stops with a message instead of losing the
session silently.

usage: python3 untrusted_sessions.py PATH_TO_QBX
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from pty_run import run_in_pty  # noqa: E402

SIGN_IN = b"line Q0000\nline 0\n"
# Freed memory is not held back for error reports, so that what a run
# keeps is what it needs.
ENV = dict(os.environ, ASAN_OPTIONS="quarantine_size_mb=0:detect_leaks=0")


def replay(qbx, work, session, name="play.session"):
    with open(os.path.join(work, name), "wb") as f:
        f.write(session)
    return subprocess.run([qbx, "--replay", name], capture_output=True, timeout=120, env=ENV, cwd=work)


def peak_memory_kb(qbx, work, session):
    with open(os.path.join(work, "long.session"), "wb") as f:
        f.write(session)
    child = subprocess.Popen([qbx, "--replay", "long.session"], stdout=subprocess.DEVNULL, env=ENV, cwd=work)
    _, status, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def record_onto(qbx, work, path):
    """Runs --record in a pty that answers nothing; the output and the exit
    status, or None for the status when it was still running after 10 s."""
    seen, status = run_in_pty([qbx, "--record", path], seconds=10, cwd=work)
    return seen.decode(errors="replace"), status


def main(qbx):
    qbx = os.path.abspath(qbx)
    work = tempfile.mkdtemp(prefix="qbx-untrusted-")
    failures = []

    os.mkdir(os.path.join(work, "strings"))
    with open(os.path.join(work, "strings", "notice1.qbx"), "wb") as f:
        f.write(b"0123456789abcdefg\n\x1b]0;pwn\x07\x1b]52;c;SGVsbG8=\x07\x9b2J\n")
    typed = b"line Q0000\x1b[2J\x1b]0;typed\x07\x7f\n"
    shown = replay(qbx, work, typed + b"line 0\nkey ctrl z\nkey x\n")
    raw = [b for b in shown.stdout if (b < 0x20 and b != 0x0A) or b == 0x7F]
    if shown.returncode != 0 or raw or b"^[]0;pwn^G" not in shown.stdout or b"Q0000^[[2J" not in shown.stdout:
        failures.append("control bytes: exit %d, raw bytes %r, output:\n%s"
                        % (shown.returncode, bytes(raw[:10]), shown.stdout.decode(errors="replace")))

    plain = replay(qbx, work, SIGN_IN)
    marked = replay(qbx, work, b"\xef\xbb\xbf" + SIGN_IN)
    if marked.returncode != 0 or marked.stdout != plain.stdout:
        failures.append("byte order mark: exit %d, %s" % (marked.returncode, marked.stderr.decode(errors="replace")))

    short, short_status = peak_memory_kb(qbx, work, SIGN_IN + b"key x\n" * 2000)
    long, long_status = peak_memory_kb(qbx, work, SIGN_IN + b"key x\n" * 12000)
    if short_status != 0 or long_status != 0 or long - short > 6000:
        failures.append("memory: %d KB for 2000 screens, %d KB for 12000 (exit %d, %d)"
                        % (short, long, short_status, long_status))

    text, status = record_onto(qbx, work, "/dev/full")
    if status != 2 or "cannot write the session" not in text:
        failures.append("--record onto a full disk: exit %s, output:\n%s" % (status, text[-400:]))

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
