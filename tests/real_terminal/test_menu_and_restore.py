"""Sign in, see the main menu in colour, save with the 0 key, end with
Ctrl+C, and find the terminal as it was (stty, keyboard flags, screen modes);
and Ctrl+C at the sign-in's typed line, where the terminal is in line mode.

usage: python3 test_menu_and_restore.py PATH_TO_QBX
"""

import sys

from kitty_session import Failure, run_test, sign_in


def check(session_for):
    with session_for() as s:
        sign_in(s)
        colour = s.colour_of("第一章节:矩阵探秘(冒险中)")
        if "91" not in colour:
            raise Failure("the chapter-one line is not bright red (SGR %r)" % colour)

        s.hold("0")
        s.wait_file("userdata.txt", b"Q0000")

        s.end_with_ctrl_c("in the main menu")
        s.wait_screen("qbx wrapper: the game has ended", gone=("请选择想要游玩的章节",))

    with session_for() as s:
        s.wait_screen("请输入读档码")
        s.xdotool("type", "Q00")
        s.end_with_ctrl_c("at a typed line")


if __name__ == "__main__":
    sys.exit(run_test(check, sys.argv))
