"""The recorded read-back sessions painted in a real terminal and every
frame read back from it, for the test_*_frames.py scripts beside this.

Inside the terminal, painted_frames --probe asks the terminal what it is,
as the game does at its start (each of these answers XTVERSION itself),
and paints the sessions for what it says; the test fails unless it names
that terminal. The feeder here then writes each frame into the terminal,
has the terminal's window take each new size of the game's window, and
after each frame asks where the cursor is (CSI 6n): the terminal answers
once it has taken in everything before, and the feeder then reads its
screen, each terminal in its own way (a Reader), into the form
painted_frames gives the model's screen in. Outside, each frame read is
compared with the model's.
"""

import base64
import json
import os
import re
import select
import struct
import subprocess
import sys
import termios
import time
import tty
import fcntl
import unicodedata

from kitty_session import PATIENCE, Failure, die_with_parent, missing_tools, run_in_folder, start_xvfb, unavailable

TOOL = os.environ.get("QBX_PAINTED_FRAMES", "")
CURSOR_POSITION = re.compile(rb"\x1b\[(\d+);(\d+)R")
CURSOR_SHOWN = re.compile(rb"\x1b\[\?25;(\d)\$y")


# ---- inside the terminal: the feeder ---------------------------------------

def write_fully(data):
    view = memoryview(data)
    while view:
        view = view[os.write(1, view):]


def ask(question, answer):
    """Writes the question and waits for the terminal's answer; its match."""
    write_fully(question)
    reply = b""
    deadline = time.monotonic() + PATIENCE
    while not answer.search(reply):
        ready, _, _ = select.select([0], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            raise Failure("the terminal did not answer %r: %r" % (question, reply))
        reply += os.read(0, 1024)
    return answer.search(reply)


def cursor_position():
    """Where the terminal's cursor is, once it has taken in all before."""
    row, column = ask(b"\x1b[6n", CURSOR_POSITION).groups()
    return [int(row) - 1, int(column) - 1]


def cursor_shown():
    """Whether the terminal shows its cursor (DECRQM 25)."""
    return ask(b"\x1b[?25$p", CURSOR_SHOWN).group(1) == b"1"


def window_size():
    rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
    return rows, columns


def wait_window_size(rows, columns):
    deadline = time.monotonic() + PATIENCE
    while window_size() != (rows, columns):
        if time.monotonic() > deadline:
            raise Failure("the window did not take the size %dx%d; it is %dx%d" % ((rows, columns) + window_size()))
        time.sleep(0.001)


def columns_of(glyph):
    return 2 if unicodedata.east_asian_width(glyph) in "WF" else 1


def with_cursor(screen, position, shown):
    screen["cursor"] = position if shown else None
    return screen


def sgr_screen(text, rows, columns):
    """The screen in text with SGR sequences (a row a line, trailing blanks
    left out, as kitty's get-text --ansi and tmux's capture-pane -e give
    it) as painted_frames gives a screen. A blank left out shows the
    default background: the game erases only in that."""
    palette = "0123456789abcdef"
    lines = text.split("\n")
    screen = {"text": [], "looks": []}
    ink, paper, reverse = "F", "B", False  # from row to row: tmux goes on from the row before
    for line in (lines + [""] * rows)[:rows]:
        glyphs, looks = "", ""
        for sgr, glyph in re.findall(r"\x1b\[([0-9;:]*)m|(.)", line):
            if glyph:
                shown_ink, shown_paper = (paper, ink) if reverse else (ink, paper)
                glyphs += glyph
                looks += (("-" if glyph == " " else shown_ink) + shown_paper) * columns_of(glyph)
                continue
            codes = [int(c) if c else 0 for c in re.split("[;:]", sgr)]
            while codes:
                code = codes.pop(0)
                if code == 0:
                    ink, paper, reverse = "F", "B", False
                elif code in (38, 48) and len(codes) >= 2 and codes[0] == 5:
                    colour = palette[codes[1]] if codes[1] < 16 else "?"
                    codes = codes[2:]
                    ink, paper = (colour, paper) if code == 38 else (ink, colour)
                elif 30 <= code <= 37 or 90 <= code <= 97:
                    ink = palette[code - 30 if code < 90 else code - 82]
                elif 40 <= code <= 47 or 100 <= code <= 107:
                    paper = palette[code - 40 if code < 100 else code - 92]
                elif code == 39:
                    ink = "F"
                elif code == 49:
                    paper = "B"
                elif code == 7:
                    reverse = True
                elif code == 27:
                    reverse = False
        width = len(looks) // 2
        screen["text"].append(glyphs + " " * (columns - width))
        screen["looks"].append(looks + "-B" * (columns - width))
    return screen


def feed(reader, work):
    """Paints the sessions for this terminal and reads each frame back with
    reader (its size(), resize(rows, columns) which returns once the screen
    has the size, and screen(cursor position)): work/read.jsonl gets one
    screen a frame, work/fed.json the error if any."""
    tty.setraw(0)
    frames = os.path.join(work, "frames.jsonl")
    out = {"error": None}
    try:
        # A reader's own sizes where its terminal cannot take those of the other read-back tests.
        sizes = ["%dx%d" % size for size in getattr(reader, "sizes", ())]
        painted = subprocess.run([TOOL, "--probe", frames] + sizes, stderr=subprocess.PIPE, text=True)
        if painted.returncode != 0:
            raise Failure("painted_frames ended with status %d: %s" % (painted.returncode, painted.stderr))
        with open(frames) as records, open(os.path.join(work, "read.jsonl"), "w") as read:
            screen = None  # as last read, while nothing came since
            for line in records:
                record = json.loads(line)
                if "resize" in record:
                    if reader.size() != tuple(record["resize"]):
                        reader.resize(*record["resize"])
                    screen = None
                elif "feed" in record:
                    write_fully(base64.b64decode(record["feed"]))
                    screen = None
                elif "shows" in record:
                    if screen is None:
                        screen = reader.screen(cursor_position())
                    read.write(json.dumps(screen) + "\n")
    except Exception as error:  # told outside, whatever it is
        out["error"] = "%s: %s" % (type(error).__name__, error)
    with open(os.path.join(work, "fed.json.tmp"), "w") as f:
        json.dump(out, f)
    os.rename(os.path.join(work, "fed.json.tmp"), os.path.join(work, "fed.json"))


# ---- outside: the test -------------------------------------------------------

def differences(model, shown, terminal):
    """Where the terminal's screen differs from the model's, a few lines."""
    lines = []
    for r in range(max(len(model["text"]), len(shown["text"]))):
        for what in ("text", "looks"):
            want = model[what][r] if r < len(model[what]) else None
            got = shown[what][r] if r < len(shown[what]) else None
            if want != got:
                lines.append("row %d %s: the model %r\n  %14s %r" % (r, what, want, terminal, got))
    if model["cursor"] != shown["cursor"]:
        lines.append("cursor: the model %r, %s %r" % (model["cursor"], terminal, shown["cursor"]))
    return lines[:6]


def compare(work, terminal):
    with open(os.path.join(work, "frames.jsonl")) as records, open(os.path.join(work, "read.jsonl")) as read:
        painted = json.loads(records.readline())
        if painted["terminal"] != terminal:
            raise Failure("%s was taken for %r: its answer to XTVERSION chose another painting" % (terminal, painted))
        session, size, frames, sizes, failures = None, None, 0, set(), []
        for line in records:
            record = json.loads(line)
            if "session" in record:
                session = record["session"]
            elif "resize" in record:
                size = tuple(record["resize"])
                sizes.add(size)
            elif "shows" in record:
                shown = read.readline()
                if not shown:
                    raise Failure("%s was read back for %d frames only" % (terminal, frames))
                frames += 1
                found = differences(record, json.loads(shown), terminal)
                if found and len(failures) < 5:
                    failures.append("%s, frame %d (%dx%d):\n  %s" % (session, record["shows"], size[0], size[1],
                                                                     "\n  ".join(found)))
    if failures:
        raise Failure("%s does not show the model:\n%s" % (terminal, "\n".join(failures)))
    print("%d frames painted for %s (synchronized output: %s) read back from %s at %d window sizes, "
          "all as the model" % (frames, terminal, painted["synchronized_output"], terminal, len(sizes)))


def feeder(name, work, *arguments):
    """The command that runs the feeder with the reader called name."""
    return [sys.executable, os.path.abspath(__file__), "--feed", name, work] + list(arguments)


def read_back(terminal, start, tools, argv, display=True, stop=lambda folder, env: None):
    """The test's main: start(folder, env, spawn) starts the terminal with
    the feeder inside (and returns the process to watch), stop(folder, env)
    ends what spawn does not know; the exit status."""

    def check(qbx, folder):
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", LIBGL_ALWAYS_SOFTWARE="1")
        processes = []

        def spawn(argv, **kw):
            processes.append(subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                              preexec_fn=die_with_parent, **kw))
            return processes[-1]

        result = os.path.join(folder, "fed.json")
        try:
            if display:
                env["DISPLAY"] = start_xvfb(spawn, "1600x1200x24")
            started = start(folder, env, spawn)
            deadline = time.monotonic() + 600
            while not os.path.exists(result):
                if started.poll() is not None and started.returncode != 0:
                    raise Failure("%s ended with status %d before the frames were read back"
                                  % (terminal, started.returncode))
                if time.monotonic() > deadline:
                    raise Failure("the frames were not read back in 600 s")
                time.sleep(0.2)
        finally:
            stop(folder, env)
            for p in reversed(processes):
                if p.poll() is None:
                    p.terminate()
                p.wait()
        with open(result) as f:
            error = json.load(f)["error"]
        if error:
            raise Failure(error)
        compare(folder, terminal)

    def missing():
        if not os.access(TOOL, os.X_OK):
            return unavailable("painted_frames is not built (QBX_PAINTED_FRAMES names no program)")
        return missing_tools(tools)

    return run_in_folder(argv, "qbx-%s-frames-" % terminal, [check], missing)


if __name__ == "__main__" and len(sys.argv) >= 4 and sys.argv[1] == "--feed":
    import importlib
    reader = importlib.import_module("test_%s_frames" % sys.argv[2]).Reader(*sys.argv[4:])
    feed(reader, sys.argv[3])
