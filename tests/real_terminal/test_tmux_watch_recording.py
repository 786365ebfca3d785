"""A run recorded in tmux, whose keys come as bytes only (so a key counts
as held for a moment after each byte), plays back to the screens the
player saw: level 1 played a few steps with --record, then watched with
--watch in tmux at 16 times the speed to its end, where the viewer's last
frame is the player's last screen and every wait's check value was the
one the recorder measured live (else the viewer ends with status 3).

usage: python3 test_tmux_watch_recording.py PATH_TO_QBX   (exit 77: tmux missing)
"""

import os
import shutil
import sys
import time

from kitty_session import PATIENCE, Failure, missing_tools, run_in_folder
from test_tmux_fallback import Tmux

TASK = "尝试着使用W,A,S,D控制角色进入大门吧!"
ROWS = 29  # of the pane's 30: the last one is the viewer's status line at the end


def wait_gone(t):
    deadline = time.monotonic() + PATIENCE
    while t.screen() and time.monotonic() < deadline:
        time.sleep(0.1)


def check(qbx, work):
    shutil.copytree(os.path.join(os.path.dirname(qbx), "strings"), os.path.join(work, "strings"))
    t = Tmux(qbx, work, "--record", "run.session")
    try:
        t.wait_screen("请输入读档码")
        t.type_line("Q0000", then=("是否允许游戏访问您的网络",))
        t.type_line("0", then=("请选择想要游玩的章节:",))
        t.key("1", then=("开始冒险吧!",))
        t.key("4", then=("按任意键继续游戏",))
        t.key("Enter", then=(TASK,))
        for move in "dddd":
            t.key(move)
        played = t.wait_screen(TASK).split("\n")[:ROWS]
        t.run("send-keys", "-t", "qbx", "C-c")
        wait_gone(t)
    finally:
        t.close()

    status_file = os.path.join(work, "status")
    t = Tmux("sh", work, "-c", '"$0" --watch run.session; echo $? >status', qbx)
    try:
        t.wait_screen("keys:")
        for _ in range(6):
            t.run("send-keys", "-t", "qbx", "+")
        t.wait_screen("[end]", "16x", "the whole run:", timeout=120)
        t.run("send-keys", "-t", "qbx", ".")  # the last frame again, without the summary over it
        t.run("send-keys", "-t", "qbx", "?")  # and the status line over its last row
        watched = t.wait_screen("[paused]").split("\n")[:ROWS]
        t.run("send-keys", "-t", "qbx", "q")
        wait_gone(t)
    finally:
        t.close()
    with open(status_file) as f:
        status = f.read().strip()
    if status != "0":
        raise Failure("--watch ended with status %s (a screen that differs?)" % status)
    if [r.rstrip() for r in watched] != [r.rstrip() for r in played]:
        raise Failure("the viewer's last frame is not the player's:\nplayed:\n%s\nwatched:\n%s"
                      % ("\n".join(played), "\n".join(watched)))


def main(argv):
    return run_in_folder(argv, "qbx-tmux-watch-", (check,), lambda: missing_tools(("tmux",)))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
