#!/usr/bin/env python3
"""The game's mazes in a Wine console window, read back cell by cell.

A double-clicked qbx.exe gets a console window (wineconsole), which draws a
wide glyph over two cells' width whatever cell it stands in: a glyph must
take two cells of the buffer (itself and a blank), or every glyph after it
in the row slides against the rows above and below. qbx_console_cells.exe
plays level 1, level 7 in the dark and the pipe run from session scripts
in such a window (under Xvfb), in code page 936 and in code page 437, and
writes the window's cells and font at every frame; here every maze row
must end in the same column, every glyph must stand on a cell of its own
grid, and the window's font must be one with Chinese glyphs (that of the
prefix has none), the prefix's own again once the program ends.

usage: console_window_under_wine.py QBX_CONSOLE_CELLS_EXE
(Wine's environment - WINEPREFIX, WINEDEBUG - comes from the caller.)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata

TIMEOUT_S = 120
WALL = "墙"
DARK = "??"

LEVEL_1 = "line Q0000\nline 0\nkey 1\nkey 4\nkey enter\n" + "key d\n" * 7 + "key s\n" * 3
# Six levels cleared: level 7 starts in the dark, down its first corridor.
LEVEL_7 = "line Qf310\nline 0\nkey 1\nkey 0\nkey enter\nkey s\nkey s\nkey s\nkey d\n"
# Seven cleared: the pipe run, weaving under the wall that hangs from the
# ceiling until the walls have scrolled by, then out with Ctrl+Z.
PIPE_RUN = "line Wg000\nline 0\nkey 2\nkey 4\nkey enter\nidle 150\n" + "hold w 50\nidle 100\n" * 16 + "hold ctrl z 50\n"
CODE_PAGES = {"936": "zh_CN.UTF-8", "437": "en_US.UTF-8"}
# The fonts the game may switch a console to: those with Chinese glyphs
# that Windows has and that Wine finds in Linux's font packages.
CHINESE_FONTS = {"NSimSun", "SimHei", "WenQuanYi Zen Hei Mono", "WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC"}


class Failure(Exception):
    pass


def wide(char):
    return unicodedata.east_asian_width(char) in "WF"


def frames(cells_text):
    """Each frame's code page, font and rows."""
    found = []
    rows_and_fonts = "\n" + cells_text.split("\nfont before: ")[0]
    for block in rows_and_fonts.split("\n--- ")[1:]:
        head, _, body = block.partition("\n")
        code_page, _, font = head.split("code page ")[1].partition(" font ")
        found.append((code_page, font, body.split("\n")))
    return found


def fonts_before_and_after(cells_text):
    """The console's font before the game and once the program put it back."""
    found = dict(line.split(": ", 1) for line in cells_text.split("\n") if line.startswith("font "))
    return found.get("font before"), found.get("font after")


def maze_rows(rows):
    """The rows of the frame's maze: a stretch of rows that start with a
    wall or with the dark (level 7 unlit)."""
    maze = [i for i, row in enumerate(rows) if row.startswith((WALL, DARK))]
    return rows[maze[0]:maze[-1] + 1] if maze else []


def misplaced_glyphs(rows):
    """Where a wide glyph does not stand on an even cell with a blank after it."""
    faults = []
    for number, row in enumerate(rows):
        for column, char in enumerate(row):
            if wide(char) and (column % 2 or column + 1 >= len(row) or row[column + 1] != " "):
                faults.append(f"row {number}: {char} in cell {column}")
    return faults


def last_cells(rows):
    return [len(row.rstrip()) for row in rows]


def check_frames(name, cells_text, code_page, whole_rows):
    shown = frames(cells_text)
    mazes = [maze for maze in (maze_rows(rows) for _, _, rows in shown) if maze]
    if not mazes:
        raise Failure(f"{name}: no frame showed a maze")
    pages = {page for page, _, _ in shown}
    if pages != {code_page}:
        raise Failure(f"{name}: the console ran in code page {pages}, not {code_page}")
    # A fresh prefix's console font has no Chinese: the game switches to
    # one that has, and puts the player's font back at its end.
    fonts = {face for _, face, _ in shown}
    before, after = fonts_before_and_after(cells_text)
    if before in CHINESE_FONTS:
        raise Failure(f"{name}: the console started in {before!r}, which shows Chinese: nothing to switch")
    if len(fonts) != 1 or not fonts <= CHINESE_FONTS:
        raise Failure(f"{name}: the game drew in the fonts {fonts}, not one of {sorted(CHINESE_FONTS)}")
    if after != before:
        raise Failure(f"{name}: the console's font was {before!r} before the game and {after!r} after it")
    font = fonts.pop()
    for number, maze in enumerate(mazes):
        faults = misplaced_glyphs(maze)
        ends = last_cells(maze)
        # In the pipe only the ceiling and the floor run the window's width.
        ends = ends if whole_rows else [ends[0], ends[-1]]
        if len(set(ends)) != 1:
            faults.append(f"the rows end in cells {ends}")
        if faults:
            raise Failure(f"{name}, maze frame {number}:\n  " + "\n  ".join(faults[:6]) + "\n" + "\n".join(maze))
    return len(mazes), font


def play(exe, session, locale, folder):
    with open(os.path.join(folder, "session"), "w", encoding="utf-8") as f:
        f.write(session)
    cells = os.path.join(folder, "cells")
    env = dict(os.environ, LANG=locale, LC_ALL=locale)
    # A console window needs a display of its own, and a fresh wineserver
    # picks up the code page of the locale.
    subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    subprocess.run(["xvfb-run", "-a", "wineconsole", exe, "session", "cells"], env=env, cwd=folder,
                   timeout=TIMEOUT_S, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(cells):
        raise Failure("the game left no cells behind")
    with open(cells, encoding="utf-8") as f:
        return f.read()


def main():
    exe = os.path.abspath(sys.argv[1])
    failed = 0
    for code_page, locale in CODE_PAGES.items():
        for name, session, whole_rows in [("level 1", LEVEL_1, True), ("level 7 in the dark", LEVEL_7, True),
                                          ("the pipe run", PIPE_RUN, False)]:
            folder = tempfile.mkdtemp(prefix="qbx-wine-window-")
            shutil.copy(exe, folder)
            label = f"{name}, code page {code_page}"
            try:
                count, font = check_frames(label, play(os.path.basename(exe), session, locale, folder), code_page,
                                           whole_rows)
                print(f"ok: {label}: {count} frames line up, in {font}")
            except (Failure, subprocess.TimeoutExpired) as failure:
                print(f"FAILED: {label}: {failure}")
                failed = 1
            finally:
                shutil.rmtree(folder, ignore_errors=True)
    return failed


if __name__ == "__main__":
    sys.exit(main())
