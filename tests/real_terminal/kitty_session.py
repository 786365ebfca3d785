"""The real game in kitty under Xvfb, for the test_*.py scripts beside this.

A test is a function of a Session; run_test(check) starts Xvfb and kitty,
runs the game inside kitty through a small wrapper (this file, with
--inside) and turns the outcome into an exit status: 0 passed, 1 failed, 77
skipped (kitty, Xvfb or xdotool missing while not under CI, where a missing
tool is a failure).

The wrapper records `stty -a` and the terminal's modes before and after the
game, so a test can tell whether the game put the terminal back.
"""

import json
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import time
import tty

SKIP = 77
# Seconds a wait gives the game, kitty or Xvfb: far more than they take,
# also on a machine loaded three times over, so that only what never comes
# fails.
PATIENCE = 60
TOOLS = ("kitty", "Xvfb", "xdotool")
DEBIAN_PACKAGES = {"Xvfb": "xvfb"}

# What the terminal tells about its modes: kitty keyboard flags, then the
# alternate screen, cursor, focus reporting and synchronized output
# (DECRQM), closed by a device-attributes request every terminal answers.
STATE_QUERY = "\x1b[?u\x1b[?1049$p\x1b[?25$p\x1b[?1004$p\x1b[?2026$p\x1b[c"
# Flags of the wrapper's own on the main screen, as some shells push: the
# game must pop its flags from the alternate screen's stack, not from these.
SHELL_FLAGS = "\x1b[>1u"
WRAPPER_BANNER = "qbx wrapper: the game starts"
WRAPPER_DONE = "qbx wrapper: the game has ended"
# The window's title before the game, which it must find again after it.
WRAPPER_TITLE = "qbx wrapper"


class Failure(Exception):
    pass


# ---- inside kitty: the shell around the game -------------------------------

def query_state(fd):
    saved = termios.tcgetattr(fd)
    try:
        tty.setraw(fd)
        os.write(fd, STATE_QUERY.encode())
        reply = b""
        deadline = time.monotonic() + PATIENCE
        while not re.search(rb"\x1b\[\?[0-9;]*c$", reply) and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                reply += os.read(fd, 1024)
        return reply.decode("latin-1")
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)


def stty():
    return subprocess.run(["stty", "-a"], capture_output=True, text=True).stdout


def write_json(name, value):
    with open(name + ".tmp", "w") as f:
        json.dump(value, f)
    os.rename(name + ".tmp", name)


def inside(work, qbx, options):
    os.write(1, SHELL_FLAGS.encode())
    os.write(1, ("\x1b]2;%s\x07" % WRAPPER_TITLE).encode())
    result = {"stty_before": stty(), "state_before": query_state(0)}
    print(WRAPPER_BANNER, flush=True)
    # Ctrl+C at a typed line signals the whole foreground group; a shell
    # would have put the game in a group of its own. (A handler, unlike
    # SIG_IGN, is not passed on to the game.)
    signal.signal(signal.SIGINT, lambda *_: None)
    game = subprocess.Popen([qbx] + options, cwd=work)
    size = os.get_terminal_size(0)
    write_json(os.path.join(work, "game.json"), {"pid": game.pid, "tty": os.ttyname(0), "rows": size.lines, "columns": size.columns})
    result["status"] = game.wait()
    result["stty_after"] = stty()
    result["state_after"] = query_state(0)
    write_json(os.path.join(work, "result.json"), result)
    print(WRAPPER_DONE, flush=True)
    time.sleep(600)  # keep the window until the test closes it


# ---- outside: the test -----------------------------------------------------

def die_with_parent():
    """Linux: a test killed outright (a ctest timeout) takes Xvfb and kitty along."""
    try:
        import ctypes
        PR_SET_PDEATHSIG = 1
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    except (OSError, AttributeError):
        pass


def kitty_command(socket_path, command, payload):
    """A remote-control command sent to kitty's control socket itself (as
    `kitty @` does, without the second its start takes); kitty's answer."""
    global KITTY_VERSION
    if KITTY_VERSION is None:
        out = subprocess.run(["kitty", "--version"], capture_output=True, text=True).stdout
        KITTY_VERSION = [int(n) for n in re.search(r"(\d+)\.(\d+)\.(\d+)", out).groups()]
    request = {"cmd": command, "version": KITTY_VERSION, "no_response": False, "payload": payload}
    with socket.socket(socket.AF_UNIX) as c:
        c.connect(socket_path)
        c.sendall(b"\x1bP@kitty-cmd" + json.dumps(request).encode() + b"\x1b\\")
        reply = b""
        while not reply.endswith(b"\x1b\\"):
            chunk = c.recv(65536)
            if not chunk:
                raise Failure("kitty closed its control socket")
            reply += chunk
    answer = json.loads(reply[len(b"\x1bP@kitty-cmd"):-2])
    if not answer.get("ok"):
        raise Failure("kitty %s failed: %r" % (command, answer))
    return answer.get("data")


KITTY_VERSION = None


def start_xvfb(spawn, screen="1280x800x24"):
    """Starts Xvfb through spawn (as Session.spawn) and returns its display's name."""
    read_end, write_end = os.pipe()
    spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"], pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + PATIENCE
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


class Session:
    def __init__(self, qbx, tmp, options=()):
        self.work = os.path.join(tmp, "work")
        os.mkdir(self.work)
        shutil.copytree(os.path.join(os.path.dirname(qbx), "strings"), os.path.join(self.work, "strings"))
        self.socket = os.path.join(tmp, "kitty.sock")
        self.received = os.path.join(tmp, "kitty.bytes")  # everything the game wrote
        self.processes = []
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", LIBGL_ALWAYS_SOFTWARE="1")
        self.env["DISPLAY"] = start_xvfb(self.spawn)
        self.kitty_log = os.path.join(tmp, "kitty.log")
        with open(self.kitty_log, "wb") as log:
            self.kitty = self.spawn([
                "kitty", "--config", "NONE", "-o", "allow_remote_control=yes", "--listen-on", "unix:" + self.socket,
                "--dump-bytes", self.received,
                "-o", "enable_audio_bell=no", "-o", "initial_window_width=100c", "-o", "initial_window_height=30c",
                sys.executable, os.path.abspath(__file__), "--inside", self.work, os.path.abspath(qbx), *options,
            ], stderr=log)
        self.find_window()

    def spawn(self, argv, stderr=subprocess.DEVNULL, **kw):
        p = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=stderr,
                             preexec_fn=die_with_parent, **kw)
        self.processes.append(p)
        return p

    def find_window(self):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--pid", str(self.kitty.pid)],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found and os.path.exists(self.socket):
                subprocess.run(["xdotool", "windowfocus", found[0]], env=self.env, capture_output=True)
                return
            if self.kitty.poll() is not None:
                with open(self.kitty_log, errors="replace") as log:
                    raise Failure("kitty exited with status %s:\n%s" % (self.kitty.returncode, log.read()[-2000:]))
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

    # -- the screen --

    def screen(self, ansi=False):
        argv = ["kitty", "@", "--to", "unix:" + self.socket, "get-text"] + (["--ansi"] if ansi else [])
        return subprocess.run(argv, env=self.env, capture_output=True, text=True).stdout

    def screen_now(self):
        """The screen through kitty's control socket itself: a millisecond
        rather than the second that starting `kitty @` takes, fast enough to
        follow a game that draws 20 frames a second."""
        return kitty_command(self.socket, "get-text", {"extent": "screen"})

    def window_title(self):
        argv = ["kitty", "@", "--to", "unix:" + self.socket, "ls"]
        windows = json.loads(subprocess.run(argv, env=self.env, capture_output=True, text=True).stdout)
        return windows[0]["tabs"][0]["windows"][0]["title"]

    def wait_title(self, title, timeout=PATIENCE):
        deadline = time.monotonic() + timeout
        while True:
            shown = self.window_title()
            if shown == title:
                return
            if time.monotonic() > deadline:
                raise Failure("the window title reads %r, not %r" % (shown, title))
            time.sleep(0.1)

    def wait_screen(self, *texts, gone=(), timeout=PATIENCE):
        """Waits until every one of texts is on the screen and none of gone."""
        deadline = time.monotonic() + timeout
        while True:
            shown = self.screen()
            if all(t in shown for t in texts) and not any(t in shown for t in gone):
                return shown
            if time.monotonic() > deadline:
                raise Failure("the screen never showed %r without %r; it shows:\n%s" % (texts, gone, shown))
            time.sleep(0.1)

    def colour_of(self, text):
        """The SGR parameters in force where text starts on the screen."""
        for line in self.screen(ansi=True).splitlines():
            at = line.find(text)
            if at >= 0:
                codes = re.findall(r"\x1b\[([0-9;:]*)m", line[:at])
                return codes[-1].split(";") if codes else []
        raise Failure("%r is not on the screen" % text)

    # -- the keyboard --

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def type_line(self, text):
        self.xdotool("type", "--delay", "40", text)
        self.xdotool("key", "Return")

    def hold(self, *keys, ms=120):
        """Holds the keys down together for ms, then lets them go."""
        for k in keys:
            self.xdotool("keydown", k)
        time.sleep(ms / 1000)
        for k in reversed(keys):
            self.xdotool("keyup", k)

    # -- files the game and the wrapper write --

    def read_file(self, name):
        path = os.path.join(self.work, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def wait_file(self, name, content=None, timeout=PATIENCE):
        deadline = time.monotonic() + timeout
        while True:
            got = self.read_file(name)
            if got is not None and (content is None or got == content):
                return got
            if time.monotonic() > deadline:
                raise Failure("%s holds %r, not %r" % (name, got, content))
            time.sleep(0.1)

    def game(self):
        return json.loads(self.wait_file("game.json"))

    def result(self):
        return json.loads(self.wait_file("result.json"))

    def end_with_ctrl_c(self, where):
        """Ctrl+C ends the game as closing the console would, status 130,
        and leaves the terminal as it was."""
        self.hold("ctrl", "c")
        result = self.result()
        if result["status"] != 130:
            raise Failure("Ctrl+C %s ended the game with status %s, not 130" % (where, result["status"]))
        check_restored(result)
        return result


class Frames:
    """Every frame the game paints (each synchronized update), as soon as
    the terminal has received it (kitty's dump of its bytes, or a file the
    test writes them to): the bytes replayed through libvterm by
    screen_frames. Unlike the screen kitty shows, no frame is ever missed,
    however busy the machine."""

    TOOL = os.environ.get("QBX_SCREEN_FRAMES", "")
    HEADER = b"=== frame\n"

    def __init__(self, received, rows, columns):
        self.rows = rows
        self.process = subprocess.Popen([self.TOOL, received, str(rows), str(columns)],
                                        stdout=subprocess.PIPE, preexec_fn=die_with_parent)
        self.read = b""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.kill()
        self.process.wait()
        return False

    def take(self, timeout):
        """The frames that have come, waiting up to timeout seconds for the
        first; [] when none came."""
        frames = []
        wait = timeout
        while True:
            ready, _, _ = select.select([self.process.stdout], [], [], wait)
            if not ready:
                return frames
            chunk = os.read(self.process.stdout.fileno(), 1 << 20)
            if not chunk:
                raise Failure("screen_frames ended with status %s" % self.process.wait())
            self.read += chunk
            wait = 0
            parts = self.read.split(self.HEADER)
            if len(parts) == 1:
                continue
            # Every frame but the last is whole; that one when it has its rows.
            whole, last = parts[1:-1], parts[-1]
            if last.count(b"\n") >= self.rows:
                whole.append(last)
                self.read = b""
            else:
                self.read = self.HEADER + last
            frames += [frame.decode("utf-8", "replace") for frame in whole]


def missing_frames():
    """As missing_tools, for what Frames needs."""
    if os.access(Frames.TOOL, os.X_OK):
        return None
    return unavailable("frames are read through libvterm, which this build was made without (Debian: libvterm-dev)")


def sign_in(session, code="Q0000", chapter_one="第一章节:矩阵探秘(冒险中)"):
    """From the start to the main menu: a save code (the initial one unless
    told), no network."""
    session.wait_screen("请输入读档码")
    session.type_line(code)
    session.wait_screen("是否允许游戏访问您的网络")
    session.type_line("0")
    session.wait_screen("请选择想要游玩的章节:", chapter_one, "已是最新版本")


def check_restored(result):
    """The terminal after the game is as it was before."""
    if result["stty_before"] != result["stty_after"]:
        raise Failure("stty -a changed:\nbefore %s\nafter %s" % (result["stty_before"], result["stty_after"]))
    if result["state_before"] != result["state_after"]:
        raise Failure("the terminal's modes changed (keyboard flags, screen, cursor, focus, sync):\n"
                      "before %r\nafter  %r" % (result["state_before"], result["state_after"]))
    if not result["state_after"].startswith("\x1b[?1u"):
        raise Failure("the wrapper's keyboard flags are not what it pushed: %r" % result["state_after"])


def missing_tools(tools):
    """None when every tool is installed; else the exit status: a failure
    under CI, where a missing tool is a fault of the machine, a skip elsewhere."""
    missing = [t for t in tools if shutil.which(t) is None]
    if not missing:
        return None
    packages = [DEBIAN_PACKAGES.get(t, t) for t in missing]
    return unavailable("%s not installed (Debian: %s)" % (", ".join(missing), " ".join(packages)))


def unavailable(what):
    """The exit status when what a test needs is not there: a failure under
    CI, where it is a fault of the machine, a skip elsewhere."""
    under_ci = os.environ.get("CI", "").lower() not in ("", "0", "false")
    # The line the summary of `make test` gives as the reason of a skip.
    print("%s: %s" % ("missing" if under_ci else "skipped", what))
    return 1 if under_ci else SKIP


def run_test(check, argv):
    """Runs check(session_for), where session_for(*options) is a fresh
    session of the game started with those options; the exit status."""
    if len(argv) != 2:
        print("usage: %s PATH_TO_QBX" % argv[0], file=sys.stderr)
        return 2
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # clean up on the way out
    missing = missing_tools(TOOLS)
    if missing is not None:
        return missing
    try:
        check(lambda *options: new_session(argv[1], options))
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    print("passed")
    return 0


def run_in_folder(argv, prefix, checks, unavailable=lambda: None):
    """Runs each check(qbx, folder) in one fresh folder, unless unavailable()
    gives the exit status for a missing tool; the exit status."""
    if len(argv) != 2:
        print("usage: %s PATH_TO_QBX" % argv[0], file=sys.stderr)
        return 2
    status = unavailable()
    if status is not None:
        return status
    with tempfile.TemporaryDirectory(prefix=prefix) as folder:
        try:
            for check in checks:
                check(os.path.abspath(argv[1]), folder)
        except Failure as failure:
            print("FAILED: %s" % failure, file=sys.stderr)
            return 1
    print("passed")
    return 0


class new_session:
    """with new_session(qbx) as s: a game in a fresh kitty and working dir."""

    def __init__(self, qbx, options=()):
        self.qbx = qbx
        self.options = options

    def __enter__(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="qbx-real-terminal-")
        try:
            self.session = Session(self.qbx, self.tmp.name, self.options)
        except BaseException:
            self.tmp.cleanup()
            raise
        return self.session

    def __exit__(self, *exc):
        self.session.close()
        self.tmp.cleanup()
        return False


if __name__ == "__main__" and len(sys.argv) >= 4 and sys.argv[1] == "--inside":
    inside(sys.argv[2], sys.argv[3], sys.argv[4:])
