"""Every frame of the recorded read-back sessions painted in tmux as the
game paints for it, read back from tmux and compared with the model while
the window changes size every few frames (see read_back.py): tmux changes
the window's size (resize-window) and gives its screen (capture-pane -e)
and whether its cursor shows. (tmux leaves out the blanks at a row's end
it was not written, erased ones too: their background is taken to be the
default one, the only one the game erases in.)

usage: python3 test_tmux_frames.py PATH_TO_QBX   (exit 77: tmux missing)
"""

import os
import subprocess
import sys

from kitty_session import Failure
from read_back import feeder, read_back, sgr_screen, with_cursor

SESSION = "frames"


def socket_of(folder):
    return os.path.join(folder, "tmux.sock")


class Reader:
    def __init__(self, socket):
        self.socket = socket

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), check=True, capture_output=True,
                              text=True).stdout

    def size(self):
        rows, columns = self.tmux("display-message", "-p", "-t", SESSION, "#{pane_height} #{pane_width}").split()
        return int(rows), int(columns)

    # The pane's screen takes the size at once; the program in it is told later.
    def resize(self, rows, columns):
        self.tmux("resize-window", "-t", SESSION, "-x", str(columns), "-y", str(rows))
        if self.size() != (rows, columns):
            raise Failure("tmux did not take the size %dx%d; it is %dx%d" % ((rows, columns) + self.size()))

    def screen(self, cursor):
        # One tmux for both: the size and cursor on the first line, then the rows.
        out = self.tmux("display-message", "-p", "-t", SESSION, "#{pane_height} #{pane_width} #{cursor_flag}", ";",
                        "capture-pane", "-p", "-e", "-N", "-t", SESSION)
        first, text = out.split("\n", 1)
        rows, columns, shown = first.split()
        return with_cursor(sgr_screen(text, int(rows), int(columns)), cursor, shown == "1")


def start(folder, env, spawn):
    return spawn(["tmux", "-S", socket_of(folder), "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "24",
                  "-s", SESSION, "--"] + feeder("tmux", folder, socket_of(folder)))


def stop(folder, env):
    subprocess.run(["tmux", "-S", socket_of(folder), "kill-server"], env=env, capture_output=True)


if __name__ == "__main__":
    sys.exit(read_back("tmux", start, ("tmux",), sys.argv, display=False, stop=stop))
