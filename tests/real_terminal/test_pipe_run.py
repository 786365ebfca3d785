"""The pipe run flown in kitty: a save code with chapter one complete opens
chapter two; the test watches every frame and holds W (xdotool keydown)
whenever the player is low and lets go (keyup) when high, weaving through
the open first stretch of the pipe past distance 52, then lets go for good
and the player sinks onto the floor.

What it checks on the screen: the player rises two rows or sinks one per
column; every press and every release of W turns the player within a few
frames, and nothing else does (a held W is never missed in a frame); the
stage-2 message comes after distance 49; every frame shown is whole
(ceiling and floor rows full, one player); the floor ends the run.

usage: python3 test_pipe_run.py PATH_TO_QBX
"""

import sys
import time

from kitty_session import Failure, run_test, sign_in

CHAPTER_TWO_OPEN = "Qg000"  # no coins, seven chapter-one levels
DISTANCE = "累计里程:"
STAGE_2 = "太棒了,看来你已经熟悉了基本操作!"
CRASHED = "你一头撞在了墙壁上"
WALLS = "墙" * 20
# W is held from when the player is seen this low until seen this high:
# the frames on screen lag the game by a frame or two, so the player
# overshoots both a little.
LIFT_FROM_ROW = 10
SINK_FROM_ROW = 5
LET_GO_AT = 52  # past the stage-2 message (from 51), sunk onto the floor before the wall at 75
# From a key change to the first frame on screen that moves the new way:
# the next poll, its frame, and kitty showing it.
MOST_LAG = 0.25


def frame_of(text):
    """(distance, player row, message) of a frame on screen, or None."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith(DISTANCE):
            view = lines[i + 1:i + 16]
            rows = [r for r, shown in enumerate(view) if "我" in shown]
            if len(view) != 15 or len(rows) != 1 or view[0].strip() != WALLS or view[14].strip() != WALLS:
                raise Failure("a frame shown half drawn:\n" + text)
            return int(line[len(DISTANCE):]), rows[0], lines[i - 1] if i > 0 else ""
    return None


def moves_of(samples):
    """(time seen, True for a lift) for each frame step the screen shows;
    a step over several frames counts when they all moved the same way."""
    moves = []
    for a, b in zip(samples, samples[1:]):
        columns, rows = b[1] - a[1], b[2] - a[2]
        if rows == -2 * columns:
            moves.append((b[0], True))
        elif rows == columns:
            moves.append((b[0], False))
        elif columns == 1:
            raise Failure("the player went from row %d to %d in one frame (distance %d)" % (a[2], b[2], a[1]))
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
    for (pressed_at, held), (seen_at, lifts) in zip(changes, turns):
        if held != lifts or not 0 <= seen_at - pressed_at <= MOST_LAG:
            raise Failure("W %s at %.3f s, but the player turned %s at %.3f s"
                          % ("held" if held else "let go", pressed_at, "up" if lifts else "down", seen_at))


def fly(s):
    samples = []
    messages = set()
    s.screen_now()  # its first call asks kitty for its version: not while flying
    held = False
    s.xdotool("key", "space")  # ends the first frame's wait
    changes = []
    deadline = time.monotonic() + 20
    last = None
    done = False
    while time.monotonic() < deadline:
        text = s.screen_now()
        frame = frame_of(text)
        if frame is None:
            if CRASHED in text:
                break
            continue
        distance, row, message = frame
        now = time.monotonic()
        if frame[:2] != last:
            samples.append((now, distance, row))
            messages.add(message)
            last = frame[:2]
        done = done or distance >= LET_GO_AT
        want = held
        if row >= LIFT_FROM_ROW and not done:
            want = True
        elif row <= SINK_FROM_ROW:
            want = False
        if want != held:
            s.xdotool("keydown" if want else "keyup", "w")
            held = want
            changes.append((time.monotonic(), held))
        time.sleep(0.002)
    if held:
        s.xdotool("keyup", "w")
    return samples, messages, changes


def check(session_for):
    with session_for() as s:
        sign_in(s, CHAPTER_TWO_OPEN, "第一章节:矩阵探秘(已通关)")
        s.hold("2")
        s.wait_screen("第八关:计算小能手(冒险中)")
        s.hold("4")
        s.wait_screen("你来到了一个管道中", timeout=20)
        s.hold("ctrl", "z")  # the story is told at every entry; skip it
        s.wait_screen(DISTANCE + "0", "按W上升 碰到墙壁就会G")

        samples, messages, changes = fly(s)
        s.wait_screen(CRASHED, "按任意键返回首页", timeout=20)
        if not samples:
            raise Failure("no frame was seen")
        far = max(distance for _, distance, _ in samples)
        if far < LET_GO_AT:
            raise Failure("the run ended at distance %d, before W was let go for good" % far)
        if STAGE_2 not in messages:
            raise Failure("no frame showed the stage-2 message; seen: %r" % sorted(messages))
        check_keys_steer(samples, changes)
        _, distance, row = samples[-1]
        if row != 13:
            raise Failure("the last frame shows the player in row %d at distance %d, not just above the floor"
                          % (row, distance))
        s.hold("Return")
        s.wait_screen("请选择想要游玩的章节:", "第二章节:管道追踪(冒险中)")
        s.end_with_ctrl_c("in the main menu after the pipe run")


if __name__ == "__main__":
    sys.exit(run_test(check, sys.argv))
