#!/usr/bin/env python3
"""qbx.exe in a Wine console window of its own, as a double-click starts it
on a player's first run: in a fresh Wine prefix, read back from the screen
and typed at through the X server (under Xvfb, with xdotool).

The sign-in's glyphs are drawn as glyphs (the prefix's console font has no
Chinese, and empty boxes all look the same); where no font with Chinese is
there, a line asks for one and waits for a key before the sign-in. Ctrl+C
ends a line read away from the sign-in (the command console) with status
130; a mistyped save code ends the game with its message, and the window
then waits for a key before it closes - unless a shell shares the console,
where the game ends at once.

usage: console_window_keys_under_wine.py QBX_EXE STRINGS_DIR
(Wine's environment - WINEDEBUG - comes from the caller; the prefixes are
made here.)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

TIMEOUT_S = 60
# Long enough for a game that does not wait to have ended.
STAYS_S = 3
BRIGHT_BLUE = b"\xff\x00\x00\x00"  # a pixel as Xvfb keeps it: blue, green, red, unused
SCREEN_WIDTH = 1024
# Fonts as fontconfig lists them to Wine, without any that has Chinese.
NO_CHINESE_FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>{cache}</cachedir></fontconfig>
"""


class Failure(Exception):
    pass


class Window:
    """The game in a console window on a display of its own."""

    def __init__(self, folder, command, prefix_env):
        self.display = Xvfb()
        env = dict(os.environ, DISPLAY=self.display.name, **prefix_env)
        self.env = env
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        self.game = subprocess.Popen(["wineconsole", *command], env=env, cwd=folder, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = self._find_window()

    def _find_window(self):
        deadline = time.monotonic() + TIMEOUT_S
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "新·奇葩闯关记"], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=self.env,
                               stderr=subprocess.DEVNULL)
                return found[0]
            if self.game.poll() is not None:
                raise Failure(f"the game ended with status {self.game.returncode} before its window showed")
            time.sleep(0.2)
        raise Failure("the game's window never showed")

    def shows_sign_in(self):
        """The sign-in's prompt is on the screen: its line is the screen's
        only bright blue (attribute 9)."""
        return has_pixel(self.display.pixels(), BRIGHT_BLUE)

    def wait_for_sign_in(self):
        deadline = time.monotonic() + TIMEOUT_S
        while not self.shows_sign_in():
            if time.monotonic() > deadline:
                raise Failure("the sign-in never showed its prompt")
            time.sleep(0.2)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)
        time.sleep(0.3)  # the game takes each in before the next

    def type_line(self, text):
        self.xdotool("type", "--delay", "60", text)
        self.xdotool("key", "Return")
        time.sleep(1)

    def exit_status(self):
        try:
            return self.game.wait(TIMEOUT_S)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end")

    def close(self):
        if self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        self.display.close()


class Xvfb:
    """An X server whose screen can be read: Xvfb keeps it in a file (XWD)."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="qbx-xvfb-")
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-fbdir",
                                        self.folder, "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ":" + f.readline().strip()

    def pixels(self):
        """The screen's pixels, four bytes each (blue, green, red, unused)."""
        with open(os.path.join(self.folder, "Xvfb_screen0"), "rb") as f:
            data = f.read()
        header = struct.unpack(">25I", data[:100])
        size, colours = header[0], header[19]
        return data[size + 12 * colours:]

    def close(self):
        self.server.kill()
        self.server.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def has_pixel(pixels, colour):
    at = pixels.find(colour)
    while at >= 0 and at % 4:  # the bytes of two pixels
        at = pixels.find(colour, at + 1)
    return at >= 0


def glyph_shapes(pixels, colour):
    """The shapes drawn in one colour, left to right: runs of columns with
    that colour in them, each as the set of its pixels' places."""
    places = {}
    for at in range(0, len(pixels), 4):
        if pixels[at:at + 4] == colour:
            row, column = divmod(at // 4, SCREEN_WIDTH)
            places.setdefault(column, []).append(row)
    shapes, shape, last = [], [], None
    for column in sorted(places):
        if last is not None and column != last + 1:
            shapes.append(shape)
            shape = []
        shape.append((column, places[column]))
        last = column
    if shape:
        shapes.append(shape)
    # Each shape's pixels relative to its own top left.
    found = []
    for shape in shapes:
        left, top = shape[0][0], min(min(rows) for _, rows in shape)
        found.append(frozenset((column - left, row - top) for column, rows in shape for row in rows))
    return found


def sign_in_draws_glyphs(window, _folder):
    # 初始存档码: a missing glyph is an empty box, one shape for all five.
    # The window may draw the prompt once more in the new font.
    deadline = time.monotonic() + STAYS_S
    while True:
        shapes = glyph_shapes(window.display.pixels(), BRIGHT_BLUE)[:5]
        if len(shapes) == 5 and len(set(shapes)) > 1:
            return
        if time.monotonic() > deadline:
            raise Failure(f"the sign-in's glyphs are drawn as empty boxes ({len(shapes)} shapes, "
                          f"{len(set(shapes))} of them different): the console's font has no Chinese")
        time.sleep(0.2)


def no_chinese_font_asks_for_one(window, _folder):
    time.sleep(STAYS_S)
    if window.game.poll() is not None:
        raise Failure(f"without a font with Chinese the game ended (status {window.game.returncode})")
    if window.shows_sign_in():
        raise Failure("without a font with Chinese the sign-in came without a line and a wait before it")
    window.xdotool("key", "space")
    window.wait_for_sign_in()


def ctrl_c_at_the_command_console(window, folder):
    window.type_line("Q0000")
    window.type_line("0")
    window.xdotool("keydown", "c")
    window.xdotool("keyup", "c")
    time.sleep(1)
    # Typed at the command console this is part of a line; at the main
    # menu it would save.
    window.xdotool("type", "0")
    window.xdotool("key", "ctrl+c")
    status = window.exit_status()
    if status != 130:
        raise Failure(f"Ctrl+C at the command console ended the game with status {status}, not 130")
    if os.path.exists(os.path.join(folder, "userdata.txt")):
        raise Failure("the command console never opened: the main menu took the 0 and saved")


def mistyped_code_waits_for_a_key(window, _folder):
    window.type_line("Q5000")  # '5' is no level count: error 0x01
    time.sleep(STAYS_S)
    if window.game.poll() is not None:
        raise Failure(f"the window closed at once (status {window.game.returncode}): the message cannot be read")
    window.xdotool("key", "space")
    status = window.exit_status()
    if status != 1:
        raise Failure(f"the mistyped code ended the game with status {status}, not 1")


def mistyped_code_in_a_shell_ends_at_once(window, _folder):
    window.type_line("Q5000")
    deadline = time.monotonic() + STAYS_S
    while window.game.poll() is None and time.monotonic() < deadline:
        time.sleep(0.1)
    if window.game.poll() is None:
        raise Failure("in a shell's console the game waited instead of ending")
    if window.game.returncode != 1:
        raise Failure(f"the mistyped code ended the game with status {window.game.returncode}, not 1")


GAME = ["qbx.exe"]
IN_A_SHELL = ["cmd", "/c", "qbx.exe"]
# name | check | command | Wine sees fonts with Chinese | the check starts at the sign-in
CHECKS = [
    ("the sign-in's glyphs in a fresh prefix", sign_in_draws_glyphs, GAME, True, True),
    ("no font with Chinese: a line and a key", no_chinese_font_asks_for_one, GAME, False, False),
    ("Ctrl+C at the command console", ctrl_c_at_the_command_console, GAME, True, True),
    ("a mistyped code in a window of its own waits for a key", mistyped_code_waits_for_a_key, GAME, True, True),
    ("a mistyped code in a shell's console ends at once", mistyped_code_in_a_shell_ends_at_once, IN_A_SHELL, True,
     True),
]


def fresh_prefix(folder, chinese_fonts):
    """A new Wine prefix, as a player's first run has, and the environment
    for it."""
    os.makedirs(folder)
    env = {"WINEPREFIX": os.path.join(folder, "prefix"), "WINEARCH": "win64", "WINEDLLOVERRIDES": "mscoree,mshtml="}
    if not chinese_fonts:
        config = os.path.join(folder, "fonts.conf")
        with open(config, "w") as f:
            f.write(NO_CHINESE_FONTS.format(cache=os.path.join(folder, "font-cache")))
        env["FONTCONFIG_FILE"] = config
    subprocess.run(["wineboot", "-i"], env=dict(os.environ, **env), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=TIMEOUT_S * 3, check=True)
    return env


def main():
    exe, strings = (os.path.abspath(arg) for arg in sys.argv[1:3])
    failed = 0
    prefixes = tempfile.mkdtemp(prefix="qbx-wine-prefixes-")
    try:
        prefix_env = {fonts: fresh_prefix(os.path.join(prefixes, f"fonts-{fonts}"), fonts) for fonts in (True, False)}
        for name, check, command, chinese_fonts, at_sign_in in CHECKS:
            folder = tempfile.mkdtemp(prefix="qbx-wine-keys-")
            shutil.copy(exe, folder)
            shutil.copytree(strings, os.path.join(folder, "strings"))
            window = None
            try:
                window = Window(folder, command, prefix_env[chinese_fonts])
                if at_sign_in:
                    window.wait_for_sign_in()
                check(window, folder)
                print(f"ok: {name}")
            except (Failure, subprocess.CalledProcessError) as failure:
                print(f"FAILED: {name}: {failure}")
                failed = 1
            finally:
                if window:
                    window.close()
                shutil.rmtree(folder, ignore_errors=True)
    finally:
        shutil.rmtree(prefixes, ignore_errors=True)
    return failed


if __name__ == "__main__":
    sys.exit(main())
