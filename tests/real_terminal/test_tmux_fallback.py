"""The fallback key mode end to end, in tmux (which has no kitty keyboard
protocol): sign in, the main menu, the chapter menu, and level 1 played to
its clear with `tmux send-keys`, the screen read with `capture-pane`, and
the save file the clear writes; then the pipe run, flown low until the walls
end it, whose frames must show the track where the frames before them did
(its rows are shifted on the terminal).

In fallback mode a key counts as held for a moment after its byte arrives,
so keys go one at a time, each once the game has shown what the one before
did. A machine so busy that the game polls after that moment reads the key
as already let go and shows the same screen again: the key is then pressed
again, as a player would.

usage: python3 test_tmux_fallback.py PATH_TO_QBX   (exit 77: tmux missing)
"""

import os
import shutil
import subprocess
import sys
import time

from kitty_session import PATIENCE, Failure, missing_tools, run_in_folder
from pipe_view import DISTANCE, check_scrolling, view_of

# Level 1 from its first grid to the door, as a player walks it.
LEVEL_1_MOVES = "ddddddd" "ssssss" "aaa" "s" "aaaa" "s" "aaaa"


class Tmux:
    def __init__(self, qbx, work, *options):
        self.socket = os.path.join(work, "tmux.sock")
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        self.run("-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30", "-s", "qbx",
                 "-c", work, qbx, *options)

    def run(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), env=self.env, check=True,
                              capture_output=True, text=True).stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], env=self.env, capture_output=True)

    def screen(self):
        try:
            return self.run("capture-pane", "-p", "-t", "qbx")
        except subprocess.CalledProcessError:  # the game has ended and its pane with it
            return ""

    def wait_screen(self, *texts, changed_from=None, timeout=PATIENCE):
        """Waits until every one of texts is on the screen (and it is not
        changed_from), and the screen has stopped changing: tmux may show a
        frame half drawn."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            shown = self.screen()
            if shown == last and all(t in shown for t in texts) and shown != changed_from:
                return shown
            last = shown
            if time.monotonic() > deadline:
                raise Failure("the screen never showed %r; it shows:\n%s" % (texts, shown))
            time.sleep(0.05)

    def key(self, name, then=()):
        """Sends one key and waits for the screen it changes to."""
        before = self.screen()
        for attempt in range(3):
            self.run("send-keys", "-t", "qbx", name)
            try:
                return self.wait_screen(*then, changed_from=before, timeout=5 if attempt < 2 else PATIENCE)
            except Failure:
                if attempt == 2:
                    raise

    def type_line(self, text, then):
        self.run("send-keys", "-t", "qbx", "-l", text)
        self.run("send-keys", "-t", "qbx", "Enter")
        return self.wait_screen(*then)


def check(qbx, work):
    shutil.copytree(os.path.join(os.path.dirname(qbx), "strings"), os.path.join(work, "strings"))
    t = Tmux(qbx, work)
    try:
        t.wait_screen("请输入读档码")
        t.type_line("Q0000", then=("是否允许游戏访问您的网络",))
        t.type_line("0", then=("请选择想要游玩的章节:", "第一章节:矩阵探秘(冒险中)", "第二章节:暂未解锁(0/7)"))

        t.key("1", then=("开始冒险吧!", "第一关:初探矩阵(冒险中)"))
        t.key("4", then=("按任意键继续游戏",))  # the launch screen, then the story
        t.key("Enter", then=("尝试着使用W,A,S,D控制角色进入大门吧!",))
        for move in LEVEL_1_MOVES:
            t.key(move)
        t.wait_screen("恭喜解锁第二关:千万别手欠!", "恭喜获得:[金币]x10")

        with open(os.path.join(work, "userdata.txt"), "rb") as f:
            saved = f.read()
        if saved != b"Wa000":
            raise Failure("the clear saved %r, not b'Wa000'" % saved)

        t.key("Enter", then=("第二章节:暂未解锁(1/7)", "第一章节:矩阵探秘(冒险中)"))
        t.run("send-keys", "-t", "qbx", "C-c")
        deadline = time.monotonic() + PATIENCE
        while t.screen() and time.monotonic() < deadline:
            time.sleep(0.1)
        if t.screen():
            raise Failure("Ctrl+C did not end the game")
    finally:
        t.close()


# In the pipe run a W tap lifts the player two rows for a frame. Flown low,
# between these rows, the player passes under the wall that hangs from the
# ceiling (its rows 1 to 7) and crashes into the next one, whose lower half
# fills rows 11 to 13, at distance 86: the walls scroll through the view
# for some 30 frames before.
LIFT_FROM_ROW = 12
WALLS_IN_VIEW_FROM = 56


def check_pipe_run(qbx, work):
    t = Tmux(qbx, work)
    try:
        t.wait_screen("请输入读档码")
        t.type_line("Qg000", then=("是否允许游戏访问您的网络",))  # chapter one cleared
        t.type_line("0", then=("第二章节:管道追踪(冒险中)",))
        t.key("2", then=("第八关:计算小能手(冒险中)",))
        t.key("4", then=("你来到了一个管道中",))
        t.key("C-z", then=(DISTANCE + "0",))  # the story skipped: the first frame waits for a key
        t.run("send-keys", "-t", "qbx", "Space")
        views = []
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            shown = t.screen()
            if "你一头撞在了墙壁上" in shown:
                break
            view = view_of(shown)
            if not view or (views and view[0] == views[-1][0]):
                continue
            views.append(view)
            player_rows = [r for r, row in enumerate(view[1]) if "我" in row]
            if player_rows and player_rows[0] >= LIFT_FROM_ROW:
                t.run("send-keys", "-t", "qbx", "w")
        far = views[-1][0] if views else 0
        if far < WALLS_IN_VIEW_FROM + 10:
            raise Failure("the pipe run ended at distance %d, before walls had scrolled through the view" % far)
        check_scrolling(views)
    finally:
        t.close()


def main(argv):
    return run_in_folder(argv, "qbx-tmux-", (check, check_pipe_run), lambda: missing_tools(("tmux",)))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
