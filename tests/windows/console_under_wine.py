#!/usr/bin/env python3
"""The Windows console backend of qbx.exe under Wine, in a pseudo-terminal.

Wine shows a console program's console on the terminal it runs in, so what
the game draws through the console API (clear, colours, GBK text as UTF-16)
arrives here as terminal bytes, and bytes written here arrive as console key
events and typed lines. Wine's terminal console keeps no held-key state
(GetAsyncKeyState stays up), so key polls are not covered here.

usage: console_under_wine.py QBX_EXE STRINGS_DIR
(Wine's environment - WINEPREFIX, WINEDEBUG - comes from the caller, and a
stand-in curl.exe must be in the prefix's system folder.)
"""
import fcntl
import os
import pty
import re
import select
import shutil
import struct
import sys
import tempfile
import termios
import time

TIMEOUT_S = 30
ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-B]")


class Failure(Exception):
    pass


class Game:
    """qbx.exe under Wine on a pseudo-terminal of 25 x 80."""

    def __init__(self, exe, folder, extra_env=None):
        env = dict(os.environ, TERM="xterm", **(extra_env or {}))
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execvpe("wine", ["wine", exe], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.raw = b""
        self.seen = 0  # text before this has been matched already
        self.status = None

    def _read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:  # the game has gone and the terminal with it
            return False
        self.raw += chunk
        return bool(chunk)

    def text(self):
        return ESCAPES.sub(b"", self.raw).decode("utf-8", "replace")

    def expect(self, wanted):
        deadline = time.monotonic() + TIMEOUT_S
        while True:
            at = self.text().find(wanted, self.seen)
            if at >= 0:
                self.seen = at + len(wanted)
                return
            if time.monotonic() > deadline or not self._read(0.1):
                raise Failure(f"never showed {wanted!r}; the terminal's last text:\n{self.text()[-600:]}")

    def send(self, data):
        # Until Wine has taken the terminal over (no echo, no line editing)
        # the terminal itself would edit what is typed.
        deadline = time.monotonic() + TIMEOUT_S
        while termios.tcgetattr(self.fd)[3] & termios.ECHO:
            if time.monotonic() > deadline:
                raise Failure("Wine never took the terminal over")
            self._read(0.05)
        os.write(self.fd, data)

    def exit_status(self):
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            self._read(0.1)
        raise Failure("the game did not end")

    def kill(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


def sign_in(game, allow_network):
    game.expect("初始存档码:Q0000")
    game.send(b"Q0000\r")
    game.expect("Q0000")  # the console's own echo of the typed line
    game.expect("是否允许游戏访问您的网络?(0否/1是)")
    game.send(allow_network)


def update_found_then_ctrl_c(game, folder):
    sign_in(game, b"1\r")
    game.expect("发现更新版本")
    with open(os.path.join(folder, "data.txt"), "rb") as f:
        if f.read() != b"9.9.9\n":
            raise Failure("data.txt does not hold curl's output")
    # GBK text written through the console API in its colours: the logo's
    # first glyph in bright yellow (attribute 14).
    if not re.search(rb"\x1b\[[0-9;]*93m\xe6\x96\xb0", game.raw):
        raise Failure("the logo's first glyph is not bright yellow")
    if ("\x1b]0;新·奇葩闯关记").encode() not in game.raw:
        raise Failure("the console window is not titled 新·奇葩闯关记")
    game.send(b"x")  # a key no test of the menu wants: the menu again
    game.expect("请选择想要游玩的章节:")
    game.send(b"\x03")
    status = game.exit_status()
    if status != 130:
        raise Failure(f"Ctrl+C at a key wait ended the game with status {status}, not 130")


def failed_download_leaves_nothing(game, folder):
    sign_in(game, b"1\r")
    game.expect("已是最新版本")
    if os.path.getsize(os.path.join(folder, "data.txt")) != 0:
        raise Failure("a failed download left data.txt with something in it")


def ctrl_c_at_the_save_code(game, folder):
    game.expect("初始存档码:Q0000")
    game.send(b"Q00")
    ctrl_c_ends_the_game(game, folder, "the save code")


def ctrl_c_at_the_network_question(game, folder):
    game.expect("初始存档码:Q0000")
    game.send(b"Q0000\r")
    game.expect("是否允许游戏访问您的网络?(0否/1是)")
    game.send(b"1")
    ctrl_c_ends_the_game(game, folder, "the network question")


def ctrl_c_during_the_download(game, folder):
    sign_in(game, b"1\r")
    game.expect("资源加载中,请稍候...")
    time.sleep(1)  # curl has started
    ctrl_c_ends_the_game(game, folder, "the download")


def ctrl_c_ends_the_game(game, folder, prompt):
    """Ctrl+C alone ends the read, the console's title is put back, and
    what was typed before it is not used."""
    game.send(b"\x03")
    status = game.exit_status()
    if status != 130:
        raise Failure(f"Ctrl+C at {prompt} ended the game with status {status}, not 130")
    titles = re.findall(rb"\x1b\]0;([^\x07]*)\x07", game.raw)
    if not titles or titles[-1] == "新·奇葩闯关记".encode():
        raise Failure(f"after Ctrl+C at {prompt} the console's title was not put back")
    if os.path.exists(os.path.join(folder, "data.txt")):
        raise Failure(f"after Ctrl+C at {prompt} the game went on to the download")


CHECKS = [
    ("an update found by the download, a key wait, Ctrl+C", update_found_then_ctrl_c, {}),
    ("a failed download", failed_download_leaves_nothing, {"QBX_FAKE_CURL": "fail"}),
    ("Ctrl+C at the save code", ctrl_c_at_the_save_code, {}),
    ("Ctrl+C at the network question", ctrl_c_at_the_network_question, {}),
    ("Ctrl+C during a slow download", ctrl_c_during_the_download, {"QBX_FAKE_CURL": "slow"}),
]


def main():
    exe, strings = (os.path.abspath(arg) for arg in sys.argv[1:3])
    failed = 0
    for name, check, env in CHECKS:
        folder = tempfile.mkdtemp(prefix="qbx-wine-")
        shutil.copytree(strings, os.path.join(folder, "strings"))
        game = Game(exe, folder, env)
        try:
            check(game, folder)
            print(f"ok: {name}")
        except Failure as failure:
            print(f"FAILED: {name}: {failure}")
            failed = 1
        finally:
            game.kill()
            shutil.rmtree(folder, ignore_errors=True)
    return failed


if __name__ == "__main__":
    sys.exit(main())
