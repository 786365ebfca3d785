"""Runs a program in a pseudo-terminal of its own, for the tests that need
the game to see a terminal without a real one."""

import os
import pty
import select
import signal
import time


def run_in_pty(argv, answers=None, seconds=30, cwd=None):
    """Runs argv (started in the folder cwd, when given) until it ends or
    `seconds` pass (then it is killed); whenever its output so far ends with a
    key of `answers`, that key's value is typed. Returns the output and the
    exit status, None for one that was killed."""
    pid, fd = pty.fork()
    if pid == 0:
        if cwd:
            os.chdir(cwd)  # the child's own start folder, as subprocess's cwd gives it
        os.execv(argv[0], argv)
    seen = b""
    killed = False
    deadline = time.monotonic() + seconds
    while True:
        if time.monotonic() >= deadline:
            os.kill(pid, signal.SIGKILL)
            killed = True
            break
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the program has ended
            break
        if not chunk:
            break
        seen += chunk
        for query, answer in (answers or {}).items():
            if seen.endswith(query):
                os.write(fd, answer)
    _, code = os.waitpid(pid, 0)
    os.close(fd)
    return seen, None if killed else os.waitstatus_to_exitcode(code)
