"""Every frame of the recorded read-back sessions, painted in a real xterm
(under Xvfb) as the game paints for it, read back from xterm and compared
with the model, while the window changes size every few frames.

Inside xterm, painted_frames --probe asks the terminal what it is, as the
game does at its start (xterm answers XTVERSION itself: "XTerm(379)"), and
paints the sessions for what it says; the test fails unless that is xterm.
The feeder here then writes each frame into xterm, has xterm change its
window's size where the game's window changes (CSI 8 ; ROWS ; COLUMNS t),
and after each frame has xterm dump its screen (CSI 10 i: an XHTML file
with every cell's glyph, colour and background), asks where its cursor is
(CSI 6n) and whether it shows (DECRQM 25). xterm answers in order, so the
dump is written by the time the answers come. (xterm's print-screen, CSI i,
leaves out the background of erased cells, and its log is what it was
sent, not what it shows.) xterm's colours are set to values of the test's
own, so that each colour of the dump names one palette index or default.

usage: python3 test_xterm_frames.py PATH_TO_QBX   (exit 77: xterm or Xvfb missing)
"""

import base64
import html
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
# The 16 palette colours and the default ones, each its own.
PALETTE = [(16 * i + 8, 0x40, 0x80) for i in range(16)]
DEFAULT_FOREGROUND = (1, 0x40, 0x80)
DEFAULT_BACKGROUND = (250, 0x40, 0x80)
LOOK_OF_COLOUR = dict([(rgb, "0123456789abcdef"[i]) for i, rgb in enumerate(PALETTE)] +
                      [(DEFAULT_FOREGROUND, "F"), (DEFAULT_BACKGROUND, "B")])
SPAN = re.compile(r"<span class='[^']*' style='color: rgb\(([^)]*)\); background: rgb\(([^)]*)\)'>(.*?)</span>")
ANSWERS = re.compile(rb"\x1b\[(\d+);(\d+)R\x1b\[\?25;(\d)\$y")


# ---- inside xterm: the feeder ------------------------------------------------

def write_fully(data):
    view = memoryview(data)
    while view:
        view = view[os.write(1, view):]


def window_size():
    rows, columns, _, _ = struct.unpack("HHHH", fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
    return rows, columns


def resize(rows, columns):
    if window_size() == (rows, columns):
        return
    write_fully(b"\x1b[8;%d;%dt" % (rows, columns))
    deadline = time.monotonic() + PATIENCE
    while window_size() != (rows, columns):
        if time.monotonic() > deadline:
            raise Failure("xterm did not take the size %dx%d; it is %dx%d" % ((rows, columns) + window_size()))
        time.sleep(0.001)


def colour_look(rgb):
    return LOOK_OF_COLOUR.get(tuple(round(float(p.strip(" %")) * 255 / 100) for p in rgb.split(",")), "?")


def screen_of(dump):
    """The screen in an XHTML dump as painted_frames gives a screen: per row
    its glyphs and two look characters a column."""
    rows = dump[dump.index("<pre>") + len("<pre>"):dump.index("</pre>")].split("\n")[:-1]
    text, looks = [], []
    for row in rows:
        glyphs, row_looks = "", ""
        for ink, paper, part in SPAN.findall(row):
            paper = colour_look(paper)
            ink = colour_look(ink)
            # A cell nothing was written to comes as a no-break space.
            for glyph in html.unescape(part).replace("\xa0", " "):
                glyphs += glyph
                look = ("-" if glyph == " " else ink) + paper
                row_looks += look * (2 if unicodedata.east_asian_width(glyph) in "WF" else 1)
        text.append(glyphs)
        looks.append(row_looks)
    return {"text": text, "looks": looks}


def read_screen(dumps):
    """What xterm shows now: its dump, and its cursor."""
    write_fully(b"\x1b[10i\x1b[6n\x1b[?25$p")
    reply = b""
    deadline = time.monotonic() + PATIENCE
    while not ANSWERS.search(reply):
        ready, _, _ = select.select([0], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            raise Failure("xterm did not answer where its cursor is: %r" % reply)
        reply += os.read(0, 1024)
    row, column, shown = ANSWERS.search(reply).groups()
    names = os.listdir(dumps)
    if len(names) != 1:
        raise Failure("xterm's screen dump (CSI 10 i) left %r, not one file" % names)
    path = os.path.join(dumps, names[0])
    with open(path, encoding="utf-8") as f:
        dump = f.read()
    os.remove(path)
    if not dump.rstrip().endswith("</html>"):
        raise Failure("xterm's screen dump is cut short:\n" + dump[-500:])
    screen = screen_of(dump)
    screen["cursor"] = [int(row) - 1, int(column) - 1] if shown == b"1" else None
    return screen


def feed(work):
    """Paints the sessions for this terminal and reads each frame back:
    work/read.jsonl gets one screen a frame, or the error."""
    tty.setraw(0)
    frames = os.path.join(work, "frames.jsonl")
    dumps = os.path.join(work, "dumps")
    out = {"error": None}
    try:
        painted = subprocess.run([TOOL, "--probe", frames], stderr=subprocess.PIPE, text=True)
        if painted.returncode != 0:
            raise Failure("painted_frames ended with status %d: %s" % (painted.returncode, painted.stderr))
        with open(frames) as records, open(os.path.join(work, "read.jsonl"), "w") as read:
            screen = None  # as last read, while nothing came since
            for line in records:
                record = json.loads(line)
                if "resize" in record:
                    resize(*record["resize"])
                    screen = None
                elif "feed" in record:
                    write_fully(base64.b64decode(record["feed"]))
                    screen = None
                elif "shows" in record:
                    screen = screen or read_screen(dumps)
                    read.write(json.dumps(screen) + "\n")
    except (Failure, OSError) as error:
        out["error"] = str(error)
    with open(os.path.join(work, "fed.json.tmp"), "w") as f:
        json.dump(out, f)
    os.rename(os.path.join(work, "fed.json.tmp"), os.path.join(work, "fed.json"))


# ---- outside: the test -------------------------------------------------------

def differences(model, shown):
    """Where xterm's screen differs from the model's, a few lines."""
    lines = []
    rows = max(len(model["text"]), len(shown["text"]))
    for r in range(rows):
        for what in ("text", "looks"):
            want = model[what][r] if r < len(model[what]) else None
            got = shown[what][r] if r < len(shown[what]) else None
            if want != got:
                lines.append("row %d %s: the model %r\n          xterm %r" % (r, what, want, got))
    if model["cursor"] != shown["cursor"]:
        lines.append("cursor: the model %r, xterm %r" % (model["cursor"], shown["cursor"]))
    return lines[:6]


def compare(work):
    with open(os.path.join(work, "frames.jsonl")) as records, open(os.path.join(work, "read.jsonl")) as read:
        terminal = json.loads(records.readline())
        if terminal["terminal"] != "xterm":
            raise Failure("xterm was taken for %r: its answer to XTVERSION chose no xterm painting" % terminal)
        session, frames, sizes, failures = None, 0, set(), []
        size = None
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
                    raise Failure("xterm was read back for %d frames only" % frames)
                frames += 1
                found = differences(record, json.loads(shown))
                if found and len(failures) < 5:
                    failures.append("%s, frame %d (%dx%d):\n  %s" % (session, record["shows"], size[0], size[1],
                                                                     "\n  ".join(found)))
    if failures:
        raise Failure("xterm does not show the model:\n" + "\n".join(failures))
    print("%d frames painted for xterm (synchronized output: %s) read back from xterm at %d window sizes, "
          "all as the model" % (frames, terminal["synchronized_output"], len(sizes)))


def xterm_resources():
    resources = {
        "allowWindowOps": "true",  # CSI 8 t
        "foreground": "rgb:%02x/%02x/%02x" % DEFAULT_FOREGROUND,
        "background": "rgb:%02x/%02x/%02x" % DEFAULT_BACKGROUND,
    }
    for i, rgb in enumerate(PALETTE):
        resources["color%d" % i] = "rgb:%02x/%02x/%02x" % rgb
    argv = []
    for name, value in resources.items():
        argv += ["-xrm", "XTerm*%s: %s" % (name, value)]
    return argv


def check(qbx, folder):
    dumps = os.path.join(folder, "dumps")
    os.mkdir(dumps)
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    processes = []

    def spawn(argv, **kw):
        processes.append(subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                          preexec_fn=die_with_parent, **kw))
        return processes[-1]

    try:
        env["DISPLAY"] = start_xvfb(spawn, "1600x1200x24")
        # The dumps land in xterm's working folder.
        xterm = spawn(["xterm", "-u8", "-geometry", "80x24"] + xterm_resources() +
                      ["-e", sys.executable, os.path.abspath(__file__), "--feed", folder], cwd=dumps)
        result = os.path.join(folder, "fed.json")
        deadline = time.monotonic() + 600
        while not os.path.exists(result):
            if xterm.poll() is not None:
                raise Failure("xterm ended with status %d before the frames were read back" % xterm.returncode)
            if time.monotonic() > deadline:
                raise Failure("the frames were not read back in 600 s")
            time.sleep(0.2)
    finally:
        for p in reversed(processes):
            p.terminate()
            p.wait()
    with open(result) as f:
        error = json.load(f)["error"]
    if error:
        raise Failure(error)
    compare(folder)


def missing():
    if not os.access(TOOL, os.X_OK):
        return unavailable("painted_frames is not built (QBX_PAINTED_FRAMES names no program)")
    return missing_tools(("xterm", "Xvfb"))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--feed":
        feed(sys.argv[2])
    else:
        sys.exit(run_in_folder(sys.argv, "qbx-xterm-frames-", [check], missing))
