"""A run recorded as it is played in kitty plays back to the screens the
player saw: level 1 and level 7 (their stories cut short with Ctrl+Z, a
few steps in the maze) and the pipe run (W held and let go until the
player hits a wall), each played with --record and then watched with
--watch in a fresh kitty at 16 times the speed. Every wait's screen has
the check value the recorder measured live (else the viewer stops, status
3), the viewer's last frame is the last screen the player saw, as kitty
showed both, and the summary shows over it at the end.

usage: python3 test_watch_recording.py PATH_TO_QBX
"""

import os
import shutil
import sys
import tempfile
import time

from kitty_session import Failure, run_test, sign_in

def game_rows(screen, rows):
    """The first rows of a screen, where the viewer's status line is not."""
    return [line.rstrip() for line in screen.split("\n")[:rows]]


def maze_level(chapter_key, level_key, story_end, task):
    def play(s):
        s.hold(chapter_key)
        s.wait_screen("开始冒险吧!")
        s.hold(level_key)
        s.wait_screen("游戏将在3秒后开始")
        time.sleep(3.5)
        s.hold("ctrl", "z")  # the story cut short
        s.wait_screen(story_end)
        s.hold("Return")
        s.wait_screen(task)
        for key in "sssd":
            time.sleep(0.3)
            s.hold(key)
        time.sleep(1)  # the last step drawn
        return s.wait_screen(task)
    return play


def pipe_run(s):
    s.hold("2")
    s.wait_screen("第八关:计算小能手(冒险中)")
    s.hold("4")
    s.wait_screen("你来到了一个管道中")
    s.hold("ctrl", "z")  # the story is told at every entry; skip it
    s.wait_screen("累计里程:0", "按W上升 碰到墙壁就会G")
    s.hold("Return")  # the first frame waits for a key
    for ms in (150, 250, 250, 300, 250):
        time.sleep(0.4)
        s.hold("w", ms=ms)
    time.sleep(1)
    return s.wait_screen("你一头撞在了墙壁上", "按任意键返回首页", timeout=120)


JOURNEYS = [
    # name, save code, chapter one's state on the main menu, the play
    ("level 1", "Q0000", "第一章节:矩阵探秘(冒险中)", maze_level("1", "4", "按任意键继续游戏", "尝试着使用W,A,S,D控制角色进入大门吧!")),
    ("level 7", "Qf310", "第一章节:矩阵探秘(冒险中)", maze_level("1", "0", "按任意键开始挑战!", "墙")),
    ("the pipe run", "Qg000", "第一章节:矩阵探秘(已通关)", pipe_run),
]


def record_and_watch(session_for, name, code, chapter_one, play):
    kept = tempfile.mkdtemp(prefix="qbx-watch-recording-")
    try:
        recording = os.path.join(kept, "run.session")
        with session_for("--record", "run.session") as s:
            sign_in(s, code, chapter_one)
            played = play(s)
            last_played = game_rows(played, s.game()["rows"] - 1)
            s.end_with_ctrl_c("in " + name)
            shutil.copy(os.path.join(s.work, "run.session"), recording)
        with open(recording, encoding="utf-8") as f:
            text = f.read()
        if not text.startswith("qbx-session 2 qbx ") or "\nwait " not in text:
            raise Failure("%s: the recording names no format or keeps no waits:\n%s" % (name, text[:300]))

        with session_for("--watch", recording) as s:
            s.wait_screen("keys:")
            for _ in range(6):
                s.hold("plus", ms=40)
            s.wait_screen("[end]", "16x", "the whole run:", timeout=120)
            s.hold("period")  # the last frame again, without the summary over it
            s.hold("question")  # and the status line over its last row
            watched = s.wait_screen("[paused]")
            last_watched = game_rows(watched, s.game()["rows"] - 1)
            s.hold("q")
            status = s.result()["status"]
        if status != 0:
            raise Failure("%s: --watch ended with status %s (a screen that differs?)" % (name, status))
        if last_watched != last_played:
            raise Failure("%s: the viewer's last frame is not the player's:\nplayed:\n%s\nwatched:\n%s"
                          % (name, "\n".join(last_played), "\n".join(last_watched)))
    finally:
        shutil.rmtree(kept, ignore_errors=True)


def check(session_for):
    for journey in JOURNEYS:
        record_and_watch(session_for, *journey)


if __name__ == "__main__":
    sys.exit(run_test(check, sys.argv))
