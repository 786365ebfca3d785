"""The real game in kitty under Xvfb: sign in, see the main menu in colour,
save with the 0 key, end with Ctrl+C, and find the terminal as it was.

usage: python3 test_menu_and_restore.py PATH_TO_QBX
Exit 0 passed, 1 failed, 77 skipped (kitty, Xvfb or xdotool missing, and
not under CI, where a missing tool is a failure).
"""

import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import tty

SKIP = 77
TOOLS = ("kitty", "Xvfb", "xdotool")

# What the terminal tells about its modes: kitty keyboard flags, then the
# alternate screen, cursor, focus reporting and synchronized output
# (DECRQM), closed by a device-attributes request every terminal answers.
STATE_QUERY = "\x1b[?u\x1b[?1049$p\x1b[?25$p\x1b[?1004$p\x1b[?2026$p\x1b[c"
SHELL_FLAGS = "\x1b[>1u"


class Failure(Exception):
    pass


# ---- inside kitty: the shell around the game -------------------------------

def query_state(fd):
    saved = termios.tcgetattr(fd)
    try:
        tty.setraw(fd)
        os.write(fd, STATE_QUERY.encode())
        reply = b""
        deadline = time.monotonic() + 3
        while not re.search(rb"\x1b\[\?[0-9;]*c$", reply) and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                reply += os.read(fd, 1024)
        return reply.decode("latin-1")
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)


def stty():
    return subprocess.run(["stty", "-a"], capture_output=True, text=True).stdout


def inside(work, qbx):
    os.chdir(work)
    # Flags of our own on the main screen, as some shells push: the game
    # must pop its flags from the alternate screen's stack, not from ours.
    os.write(1, SHELL_FLAGS.encode())
    result = {"stty_before": stty(), "state_before": query_state(0)}
    result["status"] = subprocess.call([qbx])
    result["stty_after"] = stty()
    result["state_after"] = query_state(0)
    with open("result.tmp", "w") as f:
        json.dump(result, f)
    os.rename("result.tmp", "result.json")
    print("the game has ended")
    time.sleep(600)  # keep the window until the test closes it


# ---- outside: the test -----------------------------------------------------

class Session:
    def __init__(self, qbx, tmp):
        self.tmp = tmp
        self.work = os.path.join(tmp, "work")
        os.mkdir(self.work)
        shutil.copytree(os.path.join(os.path.dirname(qbx), "strings"), os.path.join(self.work, "strings"))
        self.socket = os.path.join(tmp, "kitty.sock")
        self.processes = []
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", LIBGL_ALWAYS_SOFTWARE="1")
        self.env["DISPLAY"] = self.start_xvfb()
        self.kitty = self.spawn([
            "kitty", "--config", "NONE", "-o", "allow_remote_control=yes", "--listen-on", "unix:" + self.socket,
            "-o", "enable_audio_bell=no", "-o", "initial_window_width=100c", "-o", "initial_window_height=30c",
            sys.executable, os.path.abspath(__file__), "--inside", self.work, os.path.abspath(qbx),
        ])
        self.window = self.find_window()

    def spawn(self, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.processes.append(p)
        return p

    def start_xvfb(self):
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                   pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            raise Failure("Xvfb did not start")
        return ":" + number.decode().strip()

    def find_window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--pid", str(self.kitty.pid)],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found and os.path.exists(self.socket):
                subprocess.run(["xdotool", "windowfocus", found[0]], env=self.env, capture_output=True)
                return found[0]
            if self.kitty.poll() is not None:
                raise Failure("kitty exited with status %s" % self.kitty.returncode)
            time.sleep(0.2)
        raise Failure("no kitty window")

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def screen(self, ansi=False):
        argv = ["kitty", "@", "--to", "unix:" + self.socket, "get-text"] + (["--ansi"] if ansi else [])
        return subprocess.run(argv, env=self.env, capture_output=True, text=True).stdout

    def wait_screen(self, *texts, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            shown = self.screen()
            if all(t in shown for t in texts):
                return shown
            if time.monotonic() > deadline:
                raise Failure("the screen never showed %r; it shows:\n%s" % (texts, shown))
            time.sleep(0.1)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def type_line(self, text):
        self.xdotool("type", "--delay", "40", text)
        self.xdotool("key", "Return")

    def hold(self, *keys, ms=100):
        for k in keys:
            self.xdotool("keydown", k)
        time.sleep(ms / 1000)
        for k in reversed(keys):
            self.xdotool("keyup", k)

    def wait_file(self, name, timeout=10):
        path = os.path.join(self.work, name)
        deadline = time.monotonic() + timeout
        while not os.path.exists(path):
            if time.monotonic() > deadline:
                raise Failure("%s never appeared" % name)
            time.sleep(0.1)
        with open(path, "rb") as f:
            return f.read()


def colour_before(ansi_screen, text):
    """The SGR parameters in force where text starts on the screen."""
    for line in ansi_screen.splitlines():
        at = line.find(text)
        if at >= 0:
            codes = re.findall(r"\x1b\[([0-9;:]*)m", line[:at])
            return codes[-1] if codes else ""
    raise Failure("%r is not on the screen" % text)


def check(session):
    session.wait_screen("请输入读档码")
    session.type_line("Q0000")
    session.wait_screen("是否允许游戏访问您的网络")
    session.type_line("0")
    session.wait_screen("请选择想要游玩的章节:", "第一章节:矩阵探秘(冒险中)", "已是最新版本")

    sgr = colour_before(session.screen(ansi=True), "第一章节:矩阵探秘(冒险中)")
    if "91" not in sgr.split(";"):
        raise Failure("the chapter-one line is not bright red (SGR %r)" % sgr)

    session.hold("0")
    deadline = time.monotonic() + 10
    saved = b""
    while saved != b"Q0000" and time.monotonic() < deadline:
        saved = open(os.path.join(session.work, "userdata.txt"), "rb").read() \
            if os.path.exists(os.path.join(session.work, "userdata.txt")) else b""
        time.sleep(0.1)
    if saved != b"Q0000":
        raise Failure("userdata.txt holds %r, not Q0000" % saved)

    session.hold("ctrl", "c")
    result = json.loads(session.wait_file("result.json"))
    if result["status"] != 130:
        raise Failure("the game ended with status %s after Ctrl+C, not 130" % result["status"])
    if result["stty_before"] != result["stty_after"]:
        raise Failure("stty -a changed:\nbefore %s\nafter %s" % (result["stty_before"], result["stty_after"]))
    if result["state_before"] != result["state_after"]:
        raise Failure("the terminal's modes changed (keyboard flags, screen, cursor, focus, sync):\n"
                      "before %r\nafter  %r" % (result["state_before"], result["state_after"]))
    if not result["state_after"].startswith("\x1b[?1u"):
        raise Failure("the shell's keyboard flags are not what it pushed: %r" % result["state_after"])
    session.wait_screen("the game has ended")  # back on the main screen


def main(argv):
    if len(argv) == 4 and argv[1] == "--inside":
        inside(argv[2], argv[3])
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("missing: " + ", ".join(missing), file=sys.stderr)
        under_ci = os.environ.get("CI", "").lower() not in ("", "0", "false")
        return 1 if under_ci else SKIP
    with tempfile.TemporaryDirectory(prefix="qbx-real-terminal-") as tmp:
        session = None
        try:
            session = Session(argv[1], tmp)
            check(session)
        except Failure as failure:
            print("FAILED: %s" % failure, file=sys.stderr)
            return 1
        finally:
            if session:
                session.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
