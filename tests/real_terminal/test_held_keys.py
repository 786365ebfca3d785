"""Held keys and chords as the player meets them, in the settings console:
Ctrl+E opens it (E alone does not), a held digit picks a difficulty, any
other key gets the "not yet" message box, which Enter closes and which
leaves the screen as it was.

usage: python3 test_held_keys.py PATH_TO_QBX
"""

import sys
import time

from kitty_session import Failure, run_test, sign_in

SETTINGS = "控制台(第1页)"
BOX_TEXT = "该功能暂未实现,敬请期待!"


def check(session_for):
    with session_for() as s:
        sign_in(s)
        s.hold("e")
        time.sleep(0.5)
        if SETTINGS in s.screen():
            raise Failure("E without Ctrl opened the settings console")
        s.hold("ctrl", "e")
        s.wait_screen(SETTINGS, "2.普通模式(已选择)")

        s.hold("3")
        s.wait_screen("3.困难模式(已选择)", gone=("2.普通模式(已选择)",))

        s.hold("4")  # no key of this page: the message box
        s.wait_screen(BOX_TEXT, "[ 确定 ]", "敬请期待")
        s.hold("x")  # not a key that closes it
        s.hold("Return")
        shown = s.wait_screen(SETTINGS, "3.困难模式(已选择)", gone=(BOX_TEXT, "[ 确定 ]"))
        if "91" not in s.colour_of("3.困难模式"):
            raise Failure("after the box the hard-mode line is no longer bright red:\n" + shown)

        s.hold("b")
        s.wait_screen("请选择想要游玩的章节:")
        s.end_with_ctrl_c("in the main menu")


if __name__ == "__main__":
    sys.exit(run_test(check, sys.argv))
