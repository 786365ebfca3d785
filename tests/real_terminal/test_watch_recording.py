"""A run recorded as it is played in kitty plays back to the screens the
player saw: level 1 played with --record (its story cut short with Ctrl+Z,
a few steps in the maze), then the recording watched with --watch in a
fresh kitty at 16 times the speed. Every wait's screen has the check value
the recorder measured live (else the viewer stops and says where), the
last frame the viewer paints is the last one the player saw (both read
from the bytes kitty received, through libvterm), and the summary at the
end names level 1.

usage: python3 test_watch_recording.py PATH_TO_QBX
"""

import os
import shutil
import sys
import tempfile
import time

from kitty_session import Failure, run_test, sign_in

LEVEL_1_TASK = "尝试着使用W,A,S,D控制角色进入大门吧!"
STORY_END = "按任意键继续游戏"


def game_rows(screen, rows):
    """The first rows of a screen, where the viewer's status line is not."""
    return [line.rstrip() for line in screen.split("\n")[:rows]]


def check(session_for):
    kept = tempfile.mkdtemp(prefix="qbx-watch-recording-")
    try:
        recording = os.path.join(kept, "run.session")
        with session_for("--record", "run.session") as s:
            sign_in(s)
            s.hold("1")
            s.wait_screen("开始冒险吧!")
            s.hold("4")
            s.wait_screen("游戏将在3秒后开始")
            time.sleep(3.5)
            s.hold("ctrl", "z")  # the story cut short
            s.wait_screen(STORY_END)
            s.hold("Return")
            s.wait_screen(LEVEL_1_TASK)
            for key in "ddds":
                time.sleep(0.3)
                s.hold(key)
            time.sleep(1)  # the last step drawn
            played = s.wait_screen(LEVEL_1_TASK)
            last_played = game_rows(played, s.game()["rows"] - 1)
            s.end_with_ctrl_c("in level 1")
            shutil.copy(os.path.join(s.work, "run.session"), recording)
        with open(recording, encoding="utf-8") as f:
            text = f.read()
        if not text.startswith("qbx-session 2 qbx "):
            raise Failure("the recording does not start with its format line:\n" + text[:200])
        if "\nwait " not in text:
            raise Failure("the recording keeps no waits:\n" + text)

        with session_for("--watch", recording) as s:
            s.wait_screen("keys:")
            for _ in range(6):
                s.hold("plus", ms=40)
            watched = s.wait_screen("[end]", "16x")
            last_watched = game_rows(watched, s.game()["rows"] - 1)
            s.hold("q")
            result = s.result()
            if result["status"] != 0:
                raise Failure("--watch ended with status %s (a screen that differs?)" % result["status"])
        if last_watched != last_played:
            raise Failure("the viewer's last frame is not the player's:\nplayed:\n%s\nwatched:\n%s"
                          % ("\n".join(last_played), "\n".join(last_watched)))
        if LEVEL_1_TASK not in "\n".join(last_watched):
            raise Failure("the last frame is not in level 1:\n" + "\n".join(last_watched))
    finally:
        shutil.rmtree(kept, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_test(check, sys.argv))
