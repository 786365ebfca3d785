"""What each workload's stream costs real terminals to parse and draw.

For every workload, qbx's stream as qbx sends it to that terminal, the
stream qbx sends a terminal that does not say which it is (its general
choice), and a plain repaint of the changed cells for the same screens
(what termbox sends), are fed into kitty, xterm and tmux under Xvfb and
into the page's xterm.js widget in headless Chromium. A stream is written
over and over (at least REPEATS times, and as often as the plain stream
takes to make about LEAST_BYTES, four times that in the page, so that the
terminal's own latency counts little) and then timed until the terminal
answers a cursor-position query (it has parsed everything before it
answers); in xterm.js until the write callback of the last write. The
streams take turns, ROUNDS times, and the median counts. Prints the
figures and their ratios; asserts nothing.

usage: python3 bench/terminal_time.py BUILD_DIR [TERMINAL...]
"""

import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import termios
import time
import tty
import pty
import struct
import fcntl

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
REPEATS = 20
LEAST_BYTES = 1 << 20
# The page's widget parses a megabyte in about 20 ms and draws on the
# browser's 16 ms frames between: it gets four times the bytes, so that a
# frame drawn more or less counts little.
LEAST_BYTES_IN_PAGE = 4 << 20
ROUNDS = 10
ROWS, COLUMNS = 32, 80
# The workloads whose goal is qbx's time at most the plain repaint's.
GOALS = ("maze", "pipe_run")
WORKLOADS = ("sign_in", "menus", "maze", "pipe_run", "narration")
PATIENCE = 120


# ---- inside a terminal: the feeder -----------------------------------------

def repeats(plain_stream, least=LEAST_BYTES):
    return max(REPEATS, least // os.path.getsize(plain_stream))


def feed(results, go, streams):
    """Writes the streams of each workload (qbx's, its general one, the plain
    one) as often as the plain one needs, and waits for the answer to CSI 6n."""
    data = []
    for i in range(0, len(streams), 3):
        for path in streams[i:i + 3]:
            with open(path, "rb") as f:
                data.append(f.read() * repeats(streams[i + 2]))
    fd = os.open("/dev/tty", os.O_RDWR)
    tty.setraw(fd)
    while not os.path.exists(go):
        time.sleep(0.05)

    def timed(stream):
        start = time.perf_counter()
        view = memoryview(stream + b"\x1b[6n")
        while view:
            view = view[os.write(fd, view):]
        reply = b""
        while not reply.endswith(b"R"):
            ready, _, _ = select.select([fd], [], [], PATIENCE)
            if not ready:
                raise SystemExit("no answer to the cursor-position query")
            reply += os.read(fd, 64)
        return time.perf_counter() - start

    for stream in data:  # once unmeasured, for the terminal's caches
        timed(stream)
    times = [[] for _ in data]
    for round_ in range(ROUNDS):
        order = range(len(data)) if round_ % 2 == 0 else reversed(range(len(data)))
        for i in order:
            times[i].append(timed(data[i]))
    with open(results + ".tmp", "w") as f:
        json.dump(times, f)
    os.rename(results + ".tmp", results)


# ---- outside ----------------------------------------------------------------

def die_with_parent():
    try:
        import ctypes
        ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


class Display:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL,
                                     preexec_fn=die_with_parent)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], PATIENCE)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise SystemExit("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()


def feeder_command(results, go, streams):
    return [sys.executable, os.path.abspath(__file__), "--feed", results, go] + streams


def run_in(argv_for, streams, work, env, attach=None):
    """Runs the feeder in a terminal (argv_for(feeder command)) and returns its times. A
    terminal with a client to attach (tmux) runs on after the command that started it."""
    results = os.path.join(work, "times.json")
    go = os.path.join(work, "go")
    for name in (results, go):
        if os.path.exists(name):
            os.remove(name)
    terminal = subprocess.Popen(argv_for(feeder_command(results, go, streams)), env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
    client = attach() if attach else None
    time.sleep(2)  # the window is up and drawn once
    open(go, "w").close()
    deadline = time.monotonic() + PATIENCE * 5
    while not os.path.exists(results) and time.monotonic() < deadline and (client or terminal.poll() is None):
        if client:
            client.drain()
        else:
            time.sleep(0.1)
    if client:
        client.close()
    if terminal.poll() is None:
        terminal.terminate()
    terminal.wait()
    if not os.path.exists(results):
        return None
    with open(results) as f:
        return json.load(f)


class PtyClient:
    """A tmux client on a pty of the window's size, its output read and dropped."""

    def __init__(self, argv, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))

    def drain(self):
        ready, _, _ = select.select([self.fd], [], [], 0.05)
        if ready:
            try:
                os.read(self.fd, 65536)
            except OSError:
                pass

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
            os.waitpid(self.pid, 0)
        except OSError:
            pass


def terminals(work, env):
    """Each terminal: how to start the feeder in it, and a client to attach."""
    socket = os.path.join(work, "tmux.sock")

    class TmuxClient(PtyClient):
        def close(self):
            subprocess.run(["tmux", "-S", socket, "kill-server"], env=env, capture_output=True)
            super().close()

    def tmux_attach():
        return TmuxClient(["tmux", "-S", socket, "attach"], env)

    def tmux_start(feeder):
        return ["tmux", "-S", socket, "-f", "/dev/null", "new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
                "--"] + feeder

    return [
        ("kitty", lambda feeder: ["kitty", "--config", "NONE", "-o", "initial_window_width=%dc" % COLUMNS,
                                  "-o", "initial_window_height=%dc" % ROWS, "-o", "remember_window_size=no",
                                  "-o", "enable_audio_bell=no"] + feeder, None),
        ("xterm", lambda feeder: ["xterm", "-geometry", "%dx%d" % (COLUMNS, ROWS), "-u8", "-e"] + feeder, None),
        ("tmux", tmux_start, tmux_attach),
    ]


def xterm_js_times(streams):
    script = os.path.join(HERE, "xterm_js_time.mjs")
    counts = [str(repeats(plain, LEAST_BYTES_IN_PAGE)) for plain in streams[2::3] for _ in (0, 1, 2)]
    try:
        out = subprocess.run(["node", script, str(ROUNDS), str(COLUMNS), str(ROWS)] +
                             ["%s:%s" % pair for pair in zip(counts, streams)],
                             capture_output=True, text=True, timeout=PATIENCE * 5)
    except subprocess.TimeoutExpired:
        print("xterm.js: not measured (no answer in %d s)" % (PATIENCE * 5))
        return None
    if out.returncode != 0:
        print("xterm.js: not measured (%s)" % "".join(out.stderr.strip().splitlines()[-1:]))
        return None
    return json.loads(out.stdout)


def report(name, workloads, times, streams, least=LEAST_BYTES):
    """Per workload, the time a pass of each stream takes, and the ratios to the plain one."""
    print("%-9s %-10s %7s %9s %10s %9s %7s %8s" % ("terminal", "workload", "passes", "qbx us", "general us",
                                                   "plain us", "ratio", "general"))
    for i, w in enumerate(workloads):
        passes = repeats(streams[3 * i + 2], least)
        qbx, general, plain = (statistics.median(times[3 * i + k]) * 1e6 / passes for k in (0, 1, 2))
        goal = " (goal: ratio at most 1)" if w in GOALS else ""
        print("%-9s %-10s %7d %9.1f %10.1f %9.1f %7.2f %8.2f%s" % (name, w, passes, qbx, general, plain, qbx / plain,
                                                                 general / plain, goal))


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--feed":
        return feed(sys.argv[2], sys.argv[3], sys.argv[4:])
    build = sys.argv[1]
    missing = [t for t in ("Xvfb", "kitty", "xterm", "tmux", "node") if not shutil.which(t)]
    work = tempfile.mkdtemp(prefix="qbx-terminal-time-")
    try:
        folder = os.path.join(work, "streams")
        subprocess.run([os.path.join(build, "bench", "qbx_terminal_streams"), folder], check=True,
                       stdout=subprocess.DEVNULL)
        present = [w for w in WORKLOADS if os.path.exists(os.path.join(folder, w + ".plain.stream"))]

        def streams(kind):
            out = []
            for w in present:
                out += [os.path.join(folder, "%s.%s.stream" % (w, kind)),
                        os.path.join(folder, "%s.%s.general.stream" % (w, kind)), os.path.join(folder, w + ".plain.stream")]
            return out

        chosen = sys.argv[2:] or ["kitty", "xterm", "tmux", "xterm.js"]
        print("the time a pass of each stream takes, median of %d rounds, window %dx%d" % (ROUNDS, COLUMNS, ROWS))
        if missing:
            print("not measured where these are missing: %s" % ", ".join(missing))
        try:
            display = Display() if "Xvfb" not in missing else None
        except SystemExit as why:
            print("kitty, xterm, tmux: not measured (%s)" % why)
            display = None
        # kitty draws with Mesa's software renderer here; its threads, left to
        # themselves, made kitty's times wander by a third between rounds.
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", LIBGL_ALWAYS_SOFTWARE="1", LP_NUM_THREADS="0")
        if display:
            env["DISPLAY"] = display.name
        try:
            for name, start, attach in terminals(work, env):
                if name in missing or not display or name not in chosen:
                    continue
                times = run_in(start, streams(name), work, env, attach)
                if times is None:
                    print("%s: not measured (the feeder gave no times)" % name)
                    continue
                report(name, present, times, streams(name))
        finally:
            if display:
                display.close()
        if "node" not in missing and "xterm.js" in chosen:
            times = xterm_js_times(streams("xterm.js"))
            if times is not None:
                report("xterm.js", present, times, streams("xterm.js"), LEAST_BYTES_IN_PAGE)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
