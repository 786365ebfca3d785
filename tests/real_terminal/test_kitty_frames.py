"""Every frame of the recorded read-back sessions painted in a real kitty
under Xvfb as the game paints for it, read back from kitty and compared
with the model while the window changes size every few frames (see
read_back.py): kitty changes its window's size and gives its screen with
colours (get-text --ansi) through its control socket. (kitty leaves out
the blanks at a row's end it was not written, erased ones too: their
background is taken to be the default one, the only one the game erases
in.)

usage: python3 test_kitty_frames.py PATH_TO_QBX   (exit 77: kitty or Xvfb missing)
"""

import os
import sys

from kitty_session import kitty_command
from read_back import (cursor_shown, feeder, read_back, sgr_screen, wait_window_size, window_size, with_cursor)


class Reader:
    # Those of the other read-back tests, but that kitty keeps two rows at least.
    sizes = ((24, 80), (30, 100), (12, 40), (24, 80), (3, 7), (3, 2), (40, 132))

    def __init__(self, socket):
        self.socket = socket

    size = staticmethod(window_size)

    def resize(self, rows, columns):
        kitty_command(self.socket, "resize-os-window", {"match": None, "self": True, "incremental": False,
                                                        "action": "resize", "unit": "cells", "width": columns,
                                                        "height": rows})
        wait_window_size(rows, columns)  # kitty's screen has its new size then

    def screen(self, cursor):
        shown = cursor_shown()
        text = kitty_command(self.socket, "get-text", {"extent": "screen", "ansi": True})
        rows, columns = window_size()
        return with_cursor(sgr_screen(text, rows, columns), cursor, shown)


def start(folder, env, spawn):
    socket = os.path.join(folder, "kitty.sock")
    return spawn(["kitty", "--config", "NONE", "-o", "allow_remote_control=yes", "--listen-on", "unix:" + socket,
                  "-o", "initial_window_width=80c", "-o", "initial_window_height=24c", "-o", "remember_window_size=no",
                  "-o", "enable_audio_bell=no"] + feeder("kitty", folder, socket))


if __name__ == "__main__":
    sys.exit(read_back("kitty", start, ("kitty", "Xvfb"), sys.argv))
