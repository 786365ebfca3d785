"""The pipe run's view as a terminal shows it, for the real-terminal tests.

The view is 15 rows of 20 cells (a glyph or two blanks each) under the
distance line. Each frame scrolls the track a cell to the left, which the
game draws by shifting the terminal's rows: frames seen at distances d and
d + g must agree that view cell k + g of the first is view cell k of the
second, wherever the player is not.
"""

import unicodedata

from kitty_session import Failure

DISTANCE = "累计里程:"
ROWS = 15
CELLS = 20
PLAYER = ("我", "喷")


def cells_of(line):
    """A view row as its cells: each wide glyph one cell, two blanks one."""
    cells = []
    i = 0
    while i < len(line) and len(cells) < CELLS:
        if unicodedata.east_asian_width(line[i]) in "WF":
            cells.append(line[i])
            i += 1
        else:
            cells.append(line[i:i + 2].ljust(2))
            i += 2
    return cells + ["  "] * (CELLS - len(cells))


def view_of(text):
    """(distance, rows of cells) of a pipe frame on screen, or None."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith(DISTANCE) and line[len(DISTANCE):].strip().isdigit():
            return int(line[len(DISTANCE):]), [cells_of(row) for row in lines[i + 1:i + 1 + ROWS]]
    return None


def check_scrolling(views):
    """Every two frames seen, (distance, rows) in the order seen, show the
    same track where they overlap."""
    for (d1, first), (d2, second) in zip(views, views[1:]):
        shift = d2 - d1
        if not 0 < shift < CELLS:
            continue
        for r in range(ROWS):
            for k in range(CELLS - shift):
                was, now = first[r][k + shift], second[r][k]
                if was in PLAYER or now in PLAYER:
                    continue
                if was != now:
                    raise Failure("the track moved wrong from distance %d to %d: row %d, cell %d shows %r, "
                                  "not %r\n%s\n---\n%s" % (d1, d2, r, k, now, was, render(first), render(second)))


def render(rows):
    return "\n".join("".join(row) for row in rows)
