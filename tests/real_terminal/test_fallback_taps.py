"""Fast taps in the approximate key mode, on a pseudo-terminal that answers
the game's probe as a plain terminal does (no kitty keyboard protocol). What
the game writes is read back through libvterm, a screen for every write: a
step in a maze is one small write.

Level 1, from its start (1, 1) along its open top row:
- D and A pressed in turn, each one byte, 30 to 80 ms apart, as fast fingers
  press them: every press must paint one frame (each draws the player once),
  the player a cell right after a D and back after an A. (A key counts as held for a moment after
  its byte; while that moment of the D before lasts, an A must not make the
  player step right and back, or the press shows nothing.)
- D held down, as a terminal's auto-repeat sends it (a byte every 33 ms):
  the player walks along the row up to its wall.

usage: python3 test_fallback_taps.py PATH_TO_QBX
"""

import fcntl
import os
import re
import random
import shutil
import struct
import subprocess
import sys
import termios
import threading
import time
import unicodedata

from kitty_session import PATIENCE, Failure, Frames, missing_frames, run_in_folder

ROWS, COLUMNS = 30, 100
LEVEL_1_CLEARED = "Wa000"  # the level is entered without its story
LEVEL_1_START = "尝试着使用W,A,S,D控制角色进入大门吧!"
PRESSES = 200
REPEAT_MS = 33
ROW_WALK = 7  # from column 1 to column 8, where the row's wall is

# What the game asks at its start, and a plain terminal's answer: the
# device attributes (no kitty flags answer, no synchronized output).
ANSWERS = {b"\x1b[c": b"\x1b[?62;22c"}
# screen_frames shows the screen at each end of a synchronized update: the
# test writes one after every read that ends between characters and
# sequences, and the game's own frames carry none.
FRAME_END = b"\x1b[?2026l"
SEQUENCE_CUT_SHORT = re.compile(rb"\x1b(\[[0-?]*[ -/]*)?$")


def cut_short(chunk):
    """Whether the bytes end inside an escape sequence or a character."""
    if SEQUENCE_CUT_SHORT.search(chunk):
        return True
    tail = len(chunk) - len(chunk.rstrip(bytes(range(0x80, 0xc0))))
    if tail == len(chunk):
        return tail > 0
    lead = chunk[-tail - 1]
    needs = 1 if 0xc0 <= lead < 0xe0 else 2 if 0xe0 <= lead < 0xf0 else 3 if lead >= 0xf0 else 0
    return tail < needs


class Pty:
    """The game on a pseudo-terminal; everything it writes is kept in a file
    and the probe's questions are answered."""

    def __init__(self, qbx, work):
        self.received = os.path.join(work, "received.bytes")
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        self.game = subprocess.Popen([qbx], stdin=slave, stdout=slave, stderr=slave, cwd=work, env=env,
                                     start_new_session=True)
        os.close(slave)
        self.master = master
        self.out = open(self.received, "wb", buffering=0)
        threading.Thread(target=self.pump, daemon=True).start()

    def pump(self):
        seen = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.out.write(chunk)
            if not cut_short(chunk):
                self.out.write(FRAME_END)
            seen = seen[-16:] + chunk
            for question, answer in ANSWERS.items():
                if question in seen:
                    self.send(answer)
            if any(q in seen for q in ANSWERS):
                seen = b""

    def send(self, data):
        os.write(self.master, data)

    def written(self):
        """How much the game has written so far."""
        return os.path.getsize(self.received)

    def players_drawn(self, since):
        """How often the game drew the player after `since`: once a frame
        while it walks a maze."""
        with open(self.received, "rb") as f:
            f.seek(since)
            return f.read().count("我".encode())

    def close(self):
        if self.game.poll() is None:
            self.game.kill()
        self.game.wait()
        os.close(self.master)
        self.out.close()


class Screen:
    """The frames painted so far, the last of them the screen."""

    def __init__(self, frames):
        self.frames = frames
        self.seen = []

    def take(self, timeout):
        """The screens that changed since the last one seen."""
        new = []
        for frame in self.frames.take(timeout):
            if frame != (new[-1] if new else self.seen[-1] if self.seen else None):
                new.append(frame)
        self.seen += new
        return new

    def wait(self, text):
        deadline = time.monotonic() + PATIENCE
        while not (self.seen and text in self.seen[-1]):
            if time.monotonic() > deadline:
                raise Failure("the screen never showed %r; it shows:\n%s" % (text, self.seen[-1] if self.seen else ""))
            self.take(0.1)

    def quiet(self, seconds=2.0):
        """The frames painted from now until none came for `seconds`."""
        start = len(self.seen)
        while self.take(seconds):
            pass
        return self.seen[start:]


def player_of(frame):
    """(row, column) of the player in a maze frame: its line and its
    terminal column."""
    for row, line in enumerate(frame.split("\n")):
        at = line.find("我")
        if line.startswith("墙") and at >= 0:
            return row, sum(2 if unicodedata.east_asian_width(ch) in "WF" else 1 for ch in line[:at])
    raise Failure("a maze frame without the player:\n" + frame)


def check(qbx, work):
    shutil.copytree(os.path.join(os.path.dirname(qbx), "strings"), os.path.join(work, "strings"))
    t = Pty(qbx, work)
    try:
        with Frames(t.received, ROWS, COLUMNS) as frames:
            s = Screen(frames)
            s.wait("请输入读档码")
            t.send(LEVEL_1_CLEARED.encode() + b"\r")
            s.wait("是否允许游戏访问您的网络")
            t.send(b"0\r")
            s.wait("第一章节:矩阵探秘")
            t.send(b"1")
            s.wait("第一关:初探矩阵")
            t.send(b"4")
            s.wait(LEVEL_1_START)
            s.quiet(0.5)
            row, column = player_of(s.seen[-1])

            start, right = (row, column), (row, column + 2)
            pace = random.Random(24)
            since = t.written()
            for i in range(PRESSES):
                t.send(b"d" if i % 2 == 0 else b"a")
                time.sleep(pace.uniform(0.030, 0.080))
            shown = [player_of(f) for f in s.quiet()]
            steps = t.players_drawn(since)
            # Two frames read at once show as one screen: the screens must
            # alternate, and every frame draws the player once.
            alternating = all(at == (right if i % 2 == 0 else start) for i, at in enumerate(shown))
            if steps != PRESSES or not alternating or shown[-1:] != [start]:
                first_wrong = next((i for i, at in enumerate(shown) if at != (right if i % 2 == 0 else start)), None)
                raise Failure("%d presses drew the player %d times; of the %d screens seen, %s" %
                              (PRESSES, steps, len(shown), "the last is %r, not %r" % (shown[-1:], start)
                               if first_wrong is None else "number %d is wrong: %r" %
                               (first_wrong + 1, shown[max(0, first_wrong - 3):first_wrong + 3])))

            since = t.written()
            for _ in range(ROW_WALK + 8):
                t.send(b"d")
                time.sleep(REPEAT_MS / 1000)
            walked = [player_of(f) for f in s.quiet()]
            steps = t.players_drawn(since)
            along = [(row, column + 2 * step) for step in range(1, ROW_WALK + 1)]
            if steps != ROW_WALK or not walked or walked[-1] != along[-1] or any(at not in along for at in walked):
                raise Failure("D held drew %d steps, to %r from %r, not along the row to its wall" %
                              (steps, walked, start))
    finally:
        t.close()


def main(argv):
    return run_in_folder(argv, "qbx-fallback-taps-", (check,), missing_frames)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
