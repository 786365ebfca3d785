"""A stop from a job-control shell while the downloader runs (kill -TSTP to
the game's process group, as the shell's Ctrl+Z sends it): the game stops
with the downloader and hands the terminal back, so the shell tells of the
stopped job and prompts again; fg continues both, the screen comes back
and the download ends as it would have, its news on the main menu.

The downloader is a slow stand-in for curl on the PATH, in a pseudo-
terminal of its own with bash as the shell.

usage: python3 test_stop_while_downloading.py PATH_TO_QBX
"""

import os
import pty
import select
import shutil
import signal
import sys
import time

from kitty_session import SKIP, Failure, run_in_folder

PATIENCE = 20  # seconds for anything to show
PROMPT = b"shell> "
LEAVES_SCREEN = b"\x1b[?1049l"
TAKES_SCREEN = b"\x1b[?1049h"
LOADING = "资源加载中".encode()
NEWS = "发现更新版本".encode()

# Tells the test it runs, then answers as a server with news does once the
# test lets it.
FAKE_CURL = """#!/bin/sh
echo $$ >"$QBX_DOWNLOADING.part" && mv "$QBX_DOWNLOADING.part" "$QBX_DOWNLOADING"
while [ ! -e "$QBX_ANSWER" ]; do sleep 0.05; done
echo 4
"""


class Shell:
    """bash -i on a pseudo-terminal, and everything it and its jobs wrote."""

    def __init__(self, work, path):
        env = dict(os.environ, PATH=path, PS1=PROMPT.decode(), LC_ALL="C.UTF-8", TERM="xterm-256color",
                   QBX_DOWNLOADING=os.path.join(work, "downloading"), QBX_ANSWER=os.path.join(work, "answer"))
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(work)
            os.execve(shutil.which("bash"), ["bash", "--norc", "--noprofile", "-i"], env)
        self.seen = b""
        self.job = None  # the game's process group, once known

    def read_some(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if ready:
            try:
                self.seen += os.read(self.fd, 65536)
            except OSError:
                pass

    def wait_for(self, what, after, why):
        """The offset just past `what` once it shows after offset `after`."""
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            at = self.seen.find(what, after)
            if at >= 0:
                return at + len(what)
            self.read_some(0.1)
        raise Failure("%s: no %r in %d s; the terminal got:\n%r" % (why, what, PATIENCE, self.seen[after:][-2000:]))

    def type(self, text):
        os.write(self.fd, text)

    def close(self):
        for group in (self.job, self.pid):
            try:
                os.killpg(group, signal.SIGKILL)
            except (OSError, TypeError):
                pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def state(pid):
    """The state letter of a process (T: stopped)."""
    with open("/proc/%d/stat" % pid) as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def parent(pid):
    with open("/proc/%d/stat" % pid) as stat:
        return int(stat.read().rsplit(")", 1)[1].split()[1])


def wait_for_file(path, why):
    deadline = time.monotonic() + PATIENCE
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise Failure(why)
        time.sleep(0.05)
    with open(path) as f:
        return int(f.read())


def check(qbx, work):
    fake_bin = os.path.join(work, "bin")
    os.mkdir(fake_bin)
    with open(os.path.join(fake_bin, "curl"), "w") as curl:
        curl.write(FAKE_CURL)
    os.chmod(os.path.join(fake_bin, "curl"), 0o755)
    shell = Shell(work, fake_bin + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
    try:
        at = shell.wait_for(PROMPT, 0, "the shell starts")
        shell.type(b"'%s'\n" % qbx.encode())
        at = shell.wait_for(b"Q0000", at, "the sign-in")
        time.sleep(0.5)  # the keyboard probe gives up on a silent terminal
        shell.type(b"Q0000\r")
        at = shell.wait_for("网络".encode(), at, "the network question")
        shell.type(b"1\r")
        downloader = wait_for_file(os.path.join(work, "downloading"), "the downloader never started")
        game = parent(downloader)
        shell.job = os.getpgid(game)
        at = shell.wait_for(LOADING, at, "the loading screen")

        os.killpg(shell.job, signal.SIGTSTP)
        at = shell.wait_for(LEAVES_SCREEN, at, "the game gives the terminal back")
        at = shell.wait_for(b"Stopped", at, "the shell sees the job stop")
        at = shell.wait_for(PROMPT, at, "the shell prompts again")
        if (state(game), state(downloader)) != ("T", "T"):
            raise Failure("stopped: the game is %s, the downloader %s" % (state(game), state(downloader)))

        shell.type(b"fg\n")
        at = shell.wait_for(TAKES_SCREEN, at, "fg gives the game its screen again")
        at = shell.wait_for(LOADING, at, "the loading screen is painted again")
        if "T" in (state(game), state(downloader)):
            raise Failure("after fg: the game is %s, the downloader %s" % (state(game), state(downloader)))

        open(os.path.join(work, "answer"), "w").close()
        at = shell.wait_for(NEWS, at, "the download's news on the main menu")
        shell.type(b"\x03")  # Ctrl+C
        at = shell.wait_for(LEAVES_SCREEN, at, "Ctrl+C ends the game")
        shell.wait_for(PROMPT, at, "the shell prompts once the game has ended")
    finally:
        shell.close()


def without_bash_or_proc():
    if sys.platform.startswith("linux") and shutil.which("bash") is not None:
        return None
    print("skipped: this check needs bash and Linux's /proc")
    return SKIP


def main(argv):
    return run_in_folder(argv, "qbx-stop-download-", (check,), without_bash_or_proc)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
