"""The pipe run flown in kitty: a save code with chapter one complete opens
chapter two; the test follows every frame the game paints (from the bytes
kitty received, not from kitty's slower screen) and holds W (xdotool
keydown) whenever the player is low and lets go (keyup) when high, weaving
through the open first stretch of the pipe past distance 52, then lower
down, under the wall that hangs from the ceiling, until the walls that
follow end the run.

What it checks in the frames: the player rises two rows or sinks one per
column; every press and every release of W turns the player within a few
frames of the last frame painted before it, and nothing else does (a held
W is never missed in a frame); the stage-2 message comes after distance
49; every frame is whole (ceiling and floor rows full, one player); and
both the frames and kitty's own screen show the track where the frames
before did, a cell further left for each step, walls included (the game
shifts the terminal's rows). It is judged by frames, not by the clock, so
a busy machine that is slow to show them does not fail it.

usage: python3 test_pipe_run.py PATH_TO_QBX
"""

import sys
import time

from kitty_session import Failure, Frames, missing_frames, run_test, sign_in
from pipe_view import DISTANCE, ROWS, check_scrolling, view_of

CHAPTER_TWO_OPEN = "Qg000"  # no coins, seven chapter-one levels
STAGE_2 = "太棒了,看来你已经熟悉了基本操作!"
CRASHED = "你一头撞在了墙壁上"
WALLS = "墙" * 20
# W is held from when the player will be this low until this high, where
# "will be" is the row the player reaches by the time a key pressed now
# takes effect: a key reaches the game some frames after the frame it
# answers (two on an idle machine), and the test steers by the longest
# delay it has seen so far. Rising two rows a frame from row 5 or sinking
# one from row 10, a further two frames late still keep off the ceiling
# (row 0) and the floor (row 14).
LIFT_FROM_ROW = 10
SINK_FROM_ROW = 5
# Past the stage-2 message (from 51) the player flies lower, under the wall
# that hangs from the ceiling (rows 1 to 7) at 77, and a wall or the floor
# soon ends the run; the walls scroll into the view from distance 56 on.
FLY_LOW_AT = 52
LOW_LIFT_FROM_ROW = 11
LOW_SINK_FROM_ROW = 9
WALLS_SCROLLED_AT = 66
# From a key change to the first frame that moves the new way, counted
# from the last frame painted before the change: the key's way through X,
# kitty and the game's next poll: two frames of 50 ms on an idle machine,
# up to five seen at a load of three times the cores.
MOST_LAG_FRAMES = 10


def frame_of(text):
    """(distance, player row, message) of a frame on screen, or None."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith(DISTANCE):
            view = lines[i + 1:i + 1 + ROWS]
            rows = [r for r, shown in enumerate(view) if "我" in shown]
            if len(view) != ROWS or len(rows) != 1 or view[0].strip() != WALLS or view[ROWS - 1].strip() != WALLS:
                raise Failure("a frame shown half drawn:\n" + text)
            return int(line[len(DISTANCE):]), rows[0], lines[i - 1] if i > 0 else ""
    return None


def moves_of(samples):
    """(distance, True for a lift) for each frame step; a step over several
    frames (should one update hold two) counts when they all moved the same
    way."""
    moves = []
    for a, b in zip(samples, samples[1:]):
        columns, rows = b[0] - a[0], b[1] - a[1]
        if rows == -2 * columns:
            moves.append((b[0], True))
        elif rows == columns:
            moves.append((b[0], False))
        elif columns == 1:
            raise Failure("the player went from row %d to %d in one frame (distance %d)" % (a[1], b[1], a[0]))
    return moves


def check_keys_steer(samples, changes):
    """Every change of W shows as one change of direction soon after it, and
    the direction changes at no other time: no held W is missed in a frame."""
    moves = moves_of(samples)
    if moves[0][1]:
        raise Failure("the player rose before W was held")
    turns = [move for previous, move in zip(moves, moves[1:]) if move[1] != previous[1]]
    if len(turns) != len(changes):
        raise Failure("W changed %d times but the player changed direction %d times:\nkeys %r\nturns %r"
                      % (len(changes), len(turns), changes, turns))
    for (changed_after, held), (turned_at, lifts) in zip(changes, turns):
        if held != lifts or not 0 < turned_at - changed_after <= MOST_LAG_FRAMES:
            raise Failure("W %s after the frame at distance %d, but the player turned %s at distance %d"
                          % ("held" if held else "let go", changed_after, "up" if lifts else "down", turned_at))
    lags = [turned_at - changed_after for (changed_after, _), (turned_at, _) in zip(changes, turns)]
    print("%d frames; W changed %d times, the player turned %d to %d frames later"
          % (len(samples), len(changes), min(lags), max(lags)))


class Pilot:
    """Chooses W for the frames to come, from the frames so far and the
    changes of W it made."""

    def __init__(self):
        self.changes = []  # (distance of the last frame before it, held)
        self.delay = 2  # frames from a change to the first frame it moves

    def held(self, distance):
        """Whether W, as the game has it, is held for the frame at distance,
        as far as the delay goes."""
        made = [held for changed_after, held in self.changes if changed_after + self.delay <= distance]
        return made[-1] if made else False

    def want(self, samples):
        distance, row = samples[-1]
        held = self.changes[-1][1] if self.changes else False
        # How late the last change turned the player; none other before it
        # has: a press let go before the game looked is never seen.
        if self.changes:
            changed_after = self.changes[-1][0]
            turns = [b for (a, row_a), (b, row_b) in zip(samples, samples[1:])
                     if b > changed_after and (row_b < row_a) == held]
            if not turns:
                return held
            self.delay = max(self.delay, turns[0] - changed_after)
        low = distance >= FLY_LOW_AT
        coming = row
        for ahead in range(distance + 1, distance + self.delay + 1):
            coming += -2 if self.held(ahead) else 1
        if coming >= (LOW_LIFT_FROM_ROW if low else LIFT_FROM_ROW):
            return True
        if coming <= (LOW_SINK_FROM_ROW if low else SINK_FROM_ROW):
            return False
        return held


def fly(s, frames):
    """Steers through the frames as they come; the frames (distance, row),
    the messages above them, and each change of W as (the distance of the
    last frame before it, held)."""
    samples = []
    views = []  # of the frames painted, and of kitty's own screen
    shown = []
    messages = set()
    pilot = Pilot()
    held = False
    s.xdotool("key", "space")  # ends the first frame's wait
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        came = frames.take(timeout=1)
        # The crash is told as a story, which may come as no frame at all.
        crashed = any(CRASHED in text for text in came) or (not came and CRASHED in s.screen_now())
        for text in came:
            frame = frame_of(text)
            if frame is not None and (not samples or frame[0] != samples[-1][0]):
                samples.append(frame[:2])
                messages.add(frame[2])
                views.append(view_of(text))
        screen = view_of(s.screen_now())
        if screen and (not shown or screen[0] != shown[-1][0]):
            shown.append(screen)
        if crashed:
            break
        if not samples:
            continue
        want = pilot.want(samples)
        if want != held:
            s.xdotool("keydown" if want else "keyup", "w")
            held = want
            pilot.changes.append((samples[-1][0], held))
    if held:
        s.xdotool("keyup", "w")
    return samples, messages, pilot.changes, views, shown


def check(session_for):
    with session_for() as s:
        sign_in(s, CHAPTER_TWO_OPEN, "第一章节:矩阵探秘(已通关)")
        s.hold("2")
        s.wait_screen("第八关:计算小能手(冒险中)")
        s.hold("4")
        s.wait_screen("你来到了一个管道中")
        s.hold("ctrl", "z")  # the story is told at every entry; skip it
        with Frames(s.received, s.game()["rows"], s.game()["columns"]) as frames:
            s.wait_screen(DISTANCE + "0", "按W上升 碰到墙壁就会G")
            s.screen_now()  # its first call asks kitty for its version: not while flying
            samples, messages, changes, views, shown = fly(s, frames)
        s.wait_screen(CRASHED, "按任意键返回首页")
        if not samples:
            raise Failure("no frame was seen")
        far = max(distance for distance, _ in samples)
        if far < WALLS_SCROLLED_AT:
            raise Failure("the run ended at distance %d, before walls had scrolled through the view" % far)
        if STAGE_2 not in messages:
            raise Failure("no frame showed the stage-2 message; seen: %r" % sorted(messages))
        check_keys_steer(samples, changes)
        check_scrolling(views)
        check_scrolling(shown)
        s.hold("Return")
        s.wait_screen("请选择想要游玩的章节:", "第二章节:管道追踪(冒险中)")
        s.end_with_ctrl_c("in the main menu after the pipe run")


if __name__ == "__main__":
    sys.exit(missing_frames() or run_test(check, sys.argv))
