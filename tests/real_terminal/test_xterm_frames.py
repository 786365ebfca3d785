"""Every frame of the recorded read-back sessions painted in a real xterm
under Xvfb as the game paints for it, read back from xterm and compared
with the model while the window changes size every few frames (see
read_back.py).

xterm changes its window's size when asked (CSI 8 ; ROWS ; COLUMNS t, with
allowWindowOps), and after each frame dumps its screen (CSI 10 i: an XHTML
file with every cell's glyph, colour and background, erased cells
included) by the time it answers the next question. (Its print-screen, CSI
i, leaves out the background of erased cells; its log is what it was sent,
not what it shows.) xterm's colours are set to values of the test's own, so
that each colour of the dump names one palette index or default.

usage: python3 test_xterm_frames.py PATH_TO_QBX   (exit 77: xterm or Xvfb missing)
"""

import html
import os
import re
import sys

from kitty_session import Failure
from read_back import (columns_of, cursor_shown, feeder, read_back, wait_window_size, window_size, with_cursor,
                       write_fully)

# The 16 palette colours and the default ones, each its own.
PALETTE = [(16 * i + 8, 0x40, 0x80) for i in range(16)]
DEFAULT_FOREGROUND = (1, 0x40, 0x80)
DEFAULT_BACKGROUND = (250, 0x40, 0x80)
LOOK_OF_COLOUR = dict([(rgb, "0123456789abcdef"[i]) for i, rgb in enumerate(PALETTE)] +
                      [(DEFAULT_FOREGROUND, "F"), (DEFAULT_BACKGROUND, "B")])
SPAN = re.compile(r"<span class='[^']*' style='color: rgb\(([^)]*)\); background: rgb\(([^)]*)\)'>(.*?)</span>")
DUMPS = "dumps"  # xterm's working folder, where its dumps land


def colour_look(rgb):
    return LOOK_OF_COLOUR.get(tuple(round(float(p.strip(" %")) * 255 / 100) for p in rgb.split(",")), "?")


def screen_of(dump):
    """The screen in an XHTML dump as painted_frames gives a screen."""
    rows = dump[dump.index("<pre>") + len("<pre>"):dump.index("</pre>")].split("\n")[:-1]
    screen = {"text": [], "looks": []}
    for row in rows:
        glyphs, looks = "", ""
        for ink, paper, part in SPAN.findall(row):
            paper = colour_look(paper)
            ink = colour_look(ink)
            # A cell nothing was written to comes as a no-break space.
            for glyph in html.unescape(part).replace("\xa0", " "):
                glyphs += glyph
                looks += (("-" if glyph == " " else ink) + paper) * columns_of(glyph)
        screen["text"].append(glyphs)
        screen["looks"].append(looks)
    return screen


class Reader:
    def __init__(self, work):
        self.dumps = os.path.join(work, DUMPS)

    size = staticmethod(window_size)

    def resize(self, rows, columns):
        write_fully(b"\x1b[8;%d;%dt" % (rows, columns))
        wait_window_size(rows, columns)  # xterm's screen has its new size then

    def screen(self, cursor):
        write_fully(b"\x1b[10i")
        shown = cursor_shown()  # answered once the dump is written
        names = os.listdir(self.dumps)
        if len(names) != 1:
            raise Failure("xterm's screen dump (CSI 10 i) left %r, not one file" % names)
        path = os.path.join(self.dumps, names[0])
        with open(path, encoding="utf-8") as f:
            dump = f.read()
        os.remove(path)
        if not dump.rstrip().endswith("</html>"):
            raise Failure("xterm's screen dump is cut short:\n" + dump[-500:])
        return with_cursor(screen_of(dump), cursor, shown)


def resources():
    values = {
        "allowWindowOps": "true",  # CSI 8 t
        "foreground": "rgb:%02x/%02x/%02x" % DEFAULT_FOREGROUND,
        "background": "rgb:%02x/%02x/%02x" % DEFAULT_BACKGROUND,
    }
    for i, rgb in enumerate(PALETTE):
        values["color%d" % i] = "rgb:%02x/%02x/%02x" % rgb
    argv = []
    for name, value in values.items():
        argv += ["-xrm", "XTerm*%s: %s" % (name, value)]
    return argv


def start(folder, env, spawn):
    dumps = os.path.join(folder, DUMPS)
    os.mkdir(dumps)
    return spawn(["xterm", "-u8", "-geometry", "80x24"] + resources() + ["-e"] + feeder("xterm", folder, folder),
                 cwd=dumps)


if __name__ == "__main__":
    sys.exit(read_back("xterm", start, ("xterm", "Xvfb"), sys.argv))
