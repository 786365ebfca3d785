"""Signals from outside: one that ends the game (SIGTERM, SIGHUP, a fatal
SIGSEGV) leaves the terminal as it was and ends the game as the signal
would; a stop (SIGTSTP) gives the terminal back while stopped, and a
continue (SIGCONT) brings the game's screen back as it was, with what the
player typed on it as text (a typed escape sequence does not take effect).

usage: python3 test_signals_restore.py PATH_TO_QBX
"""

import os
import signal
import subprocess
import sys

from kitty_session import WRAPPER_BANNER, Failure, check_restored, run_test, sign_in

MENU = "请选择想要游玩的章节:"
CONSOLE = "控制台(请输入指令)"


def ends_the_game(session_for, sig):
    with session_for() as s:
        sign_in(s)
        os.kill(s.game()["pid"], sig)
        result = s.result()
        # Under AddressSanitizer a SIGSEGV ends with its report and status 1.
        allowed = (-sig, 1) if sig == signal.SIGSEGV else (-sig,)
        if result["status"] not in allowed:
            raise Failure("%s: the game ended with status %s" % (sig.name, result["status"]))
        check_restored(result)


def stops_and_continues(session_for):
    with session_for() as s:
        sign_in(s)
        game = s.game()
        os.kill(game["pid"], signal.SIGTSTP)
        s.wait_screen(WRAPPER_BANNER, gone=(MENU,))
        stopped = subprocess.run(["stty", "-a", "-F", game["tty"]], capture_output=True, text=True).stdout
        os.kill(game["pid"], signal.SIGCONT)
        s.wait_screen(MENU, "第一章节:矩阵探秘(冒险中)", gone=(WRAPPER_BANNER,))
        if "91" not in s.colour_of("第一章节:矩阵探秘(冒险中)"):
            raise Failure("the menu came back without its colours")
        result = s.end_with_ctrl_c("after a stop")  # the game's keys work again
        if stopped != result["stty_before"]:
            raise Failure("while stopped, stty -a showed:\n%s\nnot\n%s" % (stopped, result["stty_before"]))


def typed_escape_stays_text(session_for):
    with session_for() as s:
        sign_in(s)
        s.hold("c")  # the command console
        s.wait_screen(CONSOLE)
        # Leaving the alternate screen, were it sent to the terminal as typed.
        s.xdotool("key", "Escape")
        s.type_line("[?1049l/x")
        s.wait_screen("/x", "error:")
        game = s.game()
        os.kill(game["pid"], signal.SIGTSTP)
        s.wait_screen(WRAPPER_BANNER, gone=(CONSOLE,))
        os.kill(game["pid"], signal.SIGCONT)
        s.wait_screen(CONSOLE, "/x", "error:", gone=(WRAPPER_BANNER,))
        s.end_with_ctrl_c("after a typed escape sequence and a stop")


def check(session_for):
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV):
        ends_the_game(session_for, sig)
    stops_and_continues(session_for)
    typed_escape_stays_text(session_for)


if __name__ == "__main__":
    sys.exit(run_test(check, sys.argv))
