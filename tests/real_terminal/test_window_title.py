"""The window title reads the game's name while the game runs, and the
title from before comes back however the game ends (Ctrl+C at a typed line
or at a key wait, a signal that ends it) and while it is stopped.

usage: python3 test_window_title.py PATH_TO_QBX
"""

import os
import signal
import sys

from kitty_session import WRAPPER_TITLE, Failure, run_test, sign_in

GAME_TITLE = "新·奇葩闯关记"


def ctrl_c_at_sign_in(s):
    s.wait_screen("请输入读档码")
    s.end_with_ctrl_c("at the sign-in")


def ctrl_c_in_menu(s):
    sign_in(s)
    s.end_with_ctrl_c("in the main menu")


def ended_by(sig):
    def end(s):
        sign_in(s)
        os.kill(s.game()["pid"], sig)
        if s.result()["status"] != -sig:
            raise Failure("%s did not end the game" % sig.name)
    return end


def stopped_then_ctrl_c(s):
    sign_in(s)
    pid = s.game()["pid"]
    os.kill(pid, signal.SIGTSTP)
    s.wait_title(WRAPPER_TITLE)
    os.kill(pid, signal.SIGCONT)
    s.wait_title(GAME_TITLE)
    s.end_with_ctrl_c("after a stop")


EXITS = [
    ("Ctrl+C at the sign-in", ctrl_c_at_sign_in),
    ("Ctrl+C in the main menu", ctrl_c_in_menu),
    ("SIGTERM", ended_by(signal.SIGTERM)),
    ("SIGHUP", ended_by(signal.SIGHUP)),
    ("a stop, then Ctrl+C", stopped_then_ctrl_c),
]


def check(session_for):
    for name, end in EXITS:
        with session_for() as s:
            try:
                s.wait_screen("请输入读档码")
                s.wait_title(GAME_TITLE)
                end(s)
                s.wait_title(WRAPPER_TITLE)
            except Failure as failure:
                raise Failure("%s: %s" % (name, failure))


if __name__ == "__main__":
    sys.exit(run_test(check, sys.argv))
