#!/usr/bin/env python3
"""Drives the built program as a person would.

Every test starts its own virtual screen (Xvfb, 1280 x 800), copies the program's folder (the
executable, Images/, fonts/, help.html) into a fresh temporary folder and starts it there (from
another working folder, which must stay empty).
Clicks and keys go in through xdotool, the screen comes back through ImageMagick's import, and the
console dialogues are answered through the program's standard input, a terminal of the test's own
(ProgramTest). WindowDialogueTest starts the program with its standard input from /dev/null, as a
desktop menu does, and answers in the window.

Usage: run_program.py --program PATH/TO/vivarium [--cmake CMAKE] [unittest arguments, e.g. ProgramTest.test_x]
Exits with 77 (a skip for CTest) when Xvfb, xdotool or ImageMagick is missing.
"""

import argparse
import ctypes
import ctypes.util
import os
import pty
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

PROGRAM = None
# The cmake of the build that made PROGRAM, for the installation test.
CMAKE = "cmake"

WIDTH, HEIGHT = 1280, 800
TITLE = "Vivarium 0.2"
BACKGROUND = (239, 255, 239)
REACH_RIM = (223, 223, 0)
SIDE = 70
RIGHT = WIDTH - SIDE


def button_corners(width, height):
    """Top-left corners of the toolbar's buttons on a screen of that size, with 70 x 70 pictures."""
    right = width - SIDE
    return {
        "exit": (right, 0),
        "help": (right, 70),
        "save": (right, height - SIDE - 140),
        "load": (right, height - SIDE - 70),
        "pause": (right, height - SIDE),
        "less_food": (0, 0),
        "more_food": (0, 70),
        "respawn": (0, 140),
        "less_ladybug": (0, 210),
        "more_ladybug": (0, 280),
        "elite": (0, 350),
        "less_hazard": (0, 420),
        "more_hazard": (0, 490),
    }


def text_area(height):
    """The status text: x = 5, y = H - 133, six lines of 18-pixel characters."""
    return (0, height - 133, 300, height)


def panel_areas(width, height):
    """The learning panel (top) and the inspector (bottom): 10 px left of the right column, 10 px
    from the top and the bottom edge, 440 x 320 and 440 x 330."""
    left = width - SIDE - 10 - 440
    return (left, 10, left + 440, 330), (left, height - 340, left + 440, height - 10)


# Top-left corners of the toolbar's buttons on a 1280 x 800 screen.
BUTTONS = button_corners(WIDTH, HEIGHT)
# The picture each button shows right after the start (toggle buttons show their off picture).
FIRST_PICTURES = {
    "exit": "exit.png",
    "help": "help.png",
    "save": "save.png",
    "load": "load.png",
    "pause": "pause.png",
    "less_food": "less_food.png",
    "more_food": "more_food.png",
    "respawn": "respwan_food_off.png",
    "less_ladybug": "less_ladybug.png",
    "more_ladybug": "more_ladybug.png",
    "elite": "elite_ladybug_off.png",
    "less_hazard": "less_hazard.png",
    "more_hazard": "more_hazard.png",
}
# The status text: x = 5, y = H - 133, six lines of 18-pixel characters.
TEXT_AREA = text_area(HEIGHT)
# Lines stand 21 pixels apart: lines 1 to 4, then the mutation line and the elitism line.
COUNT_LINES = (0, HEIGHT - 133, 300, HEIGHT - 133 + 80)
MUTATION_LINE = (0, HEIGHT - 133 + 84, 300, HEIGHT - 133 + 105)
ELITISM_LINE = (0, HEIGHT - 133 + 107, 300, HEIGHT)
# The field between the toolbar's columns; then the same in two parts that leave out the status
# text, whose lines change with the flags.
FIELD = (SIDE + 1, 0, RIGHT - 1, HEIGHT)
FIELD_AREAS = ((SIDE + 1, 0, RIGHT - 1, TEXT_AREA[1]), (TEXT_AREA[2], TEXT_AREA[1], RIGHT - 1, HEIGHT))

SAVE_PROMPT = ("---SAVING---\nType the file name to save or 'abort' to cancel the operation\n"
               "WARNNING: files with the same name will be deleted!\n>")
LOAD_PROMPT = "---LOADING---\nType the file name to load or 'abort' to cancel the operation\n>"
FIRST_WORD_NOTE = "Only the first word counts: the file name is '%s'.\n"
NO_DISPLAY = "Vivarium needs a graphical display: "
NO_POPULATION = "it holds no population (no generation and no chromosome)"

# The box of a save or load in the window stands in the middle of the screen; notices stand at its
# top. Each panel is filled with a colour of its own, which nothing else on the screen shows.
BOX_FILL = (250, 250, 240)
NOTICE_FILL = (224, 240, 255)
FAILURE_FILL = (255, 226, 222)
BOX_AREA = (SIDE + 1, HEIGHT // 4, RIGHT - 1, 3 * HEIGHT // 4)
# The list of population files under the box: 640 px wide, from 80 px below the middle; its rows
# 24 px high below a title row.
LIST_AREA = ((WIDTH - 640) // 2, HEIGHT // 2 + 80, (WIDTH + 640) // 2, HEIGHT - 12)
LIST_FIRST_ROW = HEIGHT // 2 + 80 + 8 + 26
LIST_ROW = 24
# The key list (H or F1) in the middle of the window, and the toolbar's names under the pointer,
# the first-start hint at the bottom middle: each its own ground.
KEY_LIST_FILL = (246, 246, 252)
TOOLTIP_FILL = (255, 255, 225)
HINT_FILL = (40, 60, 40)
HINT_AREA = (SIDE + 1, HEIGHT - 240, RIGHT - 1, HEIGHT - 100)
NOTICE_AREA = (SIDE + 1, 0, RIGHT - 1, 120)

# The machine is slow and shared: conditions are polled for up to this long.
PATIENCE = 180.0
TOOLS = ("Xvfb", "xdotool", "import", "convert")


def wait_until(condition, what, patience=PATIENCE, interval=0.2):
    """Polls `condition` every `interval` seconds until it gives a true value, which it returns;
    fails after `patience`, saying `what` (a text, or a function that gives one) it waited for."""
    deadline = time.monotonic() + patience
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + (what() if callable(what) else what))
        time.sleep(interval)


class Screenshot:
    """The whole screen as 8-bit RGB."""

    def __init__(self, display, width=WIDTH, height=HEIGHT):
        self.width, self.height = width, height
        self.data = subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8", "rgb:-"],
                                   check=True, capture_output=True, timeout=60).stdout
        if len(self.data) != width * height * 3:
            raise AssertionError("a screenshot of %d bytes" % len(self.data))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def pixels(self, area):
        left, top, right, bottom = area
        for y in range(top, bottom):
            row = self.data[(y * self.width + left) * 3:(y * self.width + right) * 3]
            for i in range(0, len(row), 3):
                yield tuple(row[i:i + 3])

    def count(self, area, test):
        return sum(1 for p in self.pixels(area) if test(p))

    def count_beside_text(self, test):
        return sum(self.count(area, test) for area in FIELD_AREAS)

    def region(self, area):
        left, top, right, bottom = area
        return b"".join(self.data[(y * self.width + left) * 3:(y * self.width + right) * 3]
                        for y in range(top, bottom))

    def changes(self, other):
        """The points where two screenshots of one screen differ."""
        return [(i // 3 % self.width, i // 3 // self.width) for i in range(0, len(self.data), 3)
                if self.data[i:i + 3] != other.data[i:i + 3]]

    def save(self, path):
        """Writes the screenshot as a picture for a person to look at."""
        subprocess.run(["convert", "-size", "%dx%d" % (self.width, self.height), "-depth", "8", "rgb:-", path],
                       input=self.data, check=True, timeout=60)


def inside(area, point, margin=0):
    left, top, right, bottom = area
    return left - margin <= point[0] < right + margin and top - margin <= point[1] < bottom + margin


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def near(point, centre, radius):
    return (point[0] - centre[0]) ** 2 + (point[1] - centre[1]) ** 2 < radius ** 2


def changed_share(a, b, area):
    """The share of the pixels of `area` in which two screenshots differ."""
    left, top, right, bottom = area
    before, after = a.region(area), b.region(area)
    changed = sum(1 for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3])
    return changed / ((right - left) * (bottom - top))


def is_ladybug_red(p):
    return p[0] > 150 and p[1] < 90 and p[2] < 90


RING = (20, 70, 200)


def is_ring(p):
    return close_to(p, RING, 30)


def close_to(colour, target, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def is_text_ink(p):
    """A grey pixel clearly darker than the field: the status text, never a ladybug's red."""
    return max(p) < 150 and max(p) - min(p) < 12


def is_reach_rim(p):
    return close_to(p, REACH_RIM, 8)


def is_opaque_black(p):
    return max(p) <= 12


def opaque_pixels(path):
    """The opaque pixels of a 70 x 70 picture, by their index in the picture: what the window shows
    there whatever lies beneath (the rounded corners of a button let the field show through)."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True,
                         timeout=60).stdout
    return {i // 4: tuple(raw[i:i + 3]) for i in range(0, len(raw), 4) if raw[i + 3] == 255}


def button_area(button, screen):
    x, y = button_corners(screen.width, screen.height)[button]
    return (x, y, x + SIDE, y + SIDE)


def shows_picture(screen, folder, button, picture):
    """Whether the button's square on `screen` shows the picture of the program in `folder`, pixel
    for pixel where the picture is opaque."""
    expected = opaque_pixels(os.path.join(folder, "Images", picture))
    shown = list(screen.shot().pixels(button_area(button, screen)))
    matching = sum(1 for i, colour in expected.items() if close_to(shown[i], colour, 3))
    return matching >= 0.99 * len(expected)


def send_close_request(display, window):
    """Asks the window to close as a window manager does (WM_DELETE_WINDOW); true when sent."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        return False
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.send_event = 1
    event.xclient.display = connection
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    sent = xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)
    return bool(sent)


def write_key(path):
    """Writes an X authority file of one random key that serves any display of any host."""

    def counted(data):
        return struct.pack(">H", len(data)) + data

    family_wild = 0xFFFF
    with open(path, "wb") as f:
        f.write(struct.pack(">H", family_wild) + counted(b"") + counted(b"") + counted(b"MIT-MAGIC-COOKIE-1") +
                counted(os.urandom(16)))


class VirtualScreen:
    """An Xvfb server of its own, on a display number that the server picks free.

    The program is started only once the server has answered a first client, and the server does
    not reset when its clients leave: a client that comes while the server is still starting up or
    resetting is turned away now and then.
    """

    def __init__(self, key_file=None, width=WIDTH, height=HEIGHT):
        """With `key_file`, the server takes only clients that show the key written there; its own
        clients (`env`) are given it."""
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        access = []
        if key_file:
            write_key(key_file)
            access = ["-auth", key_file]
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp",
             "-noreset"] + access,
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            self.stop()
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number.decode()
        self.env = dict(os.environ, DISPLAY=self.display)
        if key_file:
            self.env["XAUTHORITY"] = key_file
        wait_until(self.answers, "the virtual screen " + self.display + " to take clients")

    def answers(self):
        if self.server.poll() is not None:
            raise AssertionError("Xvfb ended")
        return self.xdotool("getdisplaygeometry", check=False) is not None

    def xdotool(self, *arguments, check=True):
        """What xdotool prints; None for a failure when `check` is false."""
        done = subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, capture_output=True,
                              text=True, timeout=60, check=check)
        return done.stdout if done.returncode == 0 else None

    def find_window(self, visible_only=False):
        """The id of the program's window (by its title), or None."""
        arguments = ["search"] + (["--onlyvisible"] if visible_only else []) + ["--name", "^%s$" % TITLE]
        found = (self.xdotool(*arguments, check=False) or "").split()
        return int(found[0]) if found else None

    def shot(self):
        return Screenshot(self.display, self.width, self.height)

    def stop(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()


class Reader(threading.Thread):
    """Collects what a pipe gives, so that the program never blocks on a full pipe."""

    def __init__(self, pipe):
        super().__init__(daemon=True)
        self.pipe = pipe
        self.chunks = []
        self.lock = threading.Lock()
        self.start()

    def run(self):
        for chunk in iter(lambda: self.pipe.read1(4096), b""):
            with self.lock:
                self.chunks.append(chunk)

    def text(self):
        with self.lock:
            return b"".join(self.chunks).decode(errors="replace")


def copy_program(built_program, folder):
    """Copies the built program's folder (the executable, Images/, fonts/ when the build holds one,
    help.html) into `folder`."""
    built = os.path.dirname(os.path.abspath(built_program))
    shutil.copy2(built_program, os.path.join(folder, "vivarium"))
    for extra in ("Images", "fonts"):
        if os.path.isdir(os.path.join(built, extra)):
            shutil.copytree(os.path.join(built, extra), os.path.join(folder, extra))
    shutil.copy2(os.path.join(built, "help.html"), folder)


def without_leak_checks(env):
    """A sanitized build: the OpenGL driver is unloaded at exit before the leak checker runs, which
    makes the driver's own blocks read as leaks. The program's own leaks are the unit tests'
    business; here the exit status must be the program's."""
    env = dict(env)
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    return env


def quiet_terminal():
    """A new terminal (pty) whose own side does not echo what is typed: (the test's side, the
    program's side)."""
    ours, theirs = pty.openpty()
    attributes = termios.tcgetattr(theirs)
    attributes[3] &= ~termios.ECHO
    termios.tcsetattr(theirs, termios.TCSANOW, attributes)
    return ours, theirs


class RunningProgram:
    """The program started from `folder` (or as `command`) on `screen`, in a session of its own;
    ready once its window shows the status text. Its standard input is a terminal of the test's
    when `console` is set, as when started from a shell, else /dev/null, as when started from a
    desktop menu; standard output and error go to pipes."""

    def __init__(self, folder, screen, cwd, env=None, console=True, command=None):
        self.folder = folder
        self.screen = screen
        env = without_leak_checks(env or screen.env)
        self.terminal = None
        if console:
            self.terminal, stdin = quiet_terminal()
        else:
            stdin = subprocess.DEVNULL
        try:
            self.process = subprocess.Popen([command or os.path.join(folder, "vivarium")], cwd=cwd, env=env,
                                            stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                            start_new_session=True)
        finally:
            if console:
                os.close(stdin)
        self.out = Reader(self.process.stdout)
        self.err = Reader(self.process.stderr)
        try:
            self.window = wait_until(self._started_window, "the window titled " + TITLE)
            # The first frames are drawn once the status text shows.
            wait_until(lambda: screen.shot().count(text_area(screen.height), is_text_ink) > 500, "the status text")
        except BaseException:
            self.stop()
            raise

    def _started_window(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with status %d at its start on %s:\n%s" % (
                self.process.returncode, self.screen.display, self.err.text()))
        return self.screen.find_window()

    def path(self, name):
        return os.path.join(self.folder, name)

    def running(self):
        return self.process.poll() is None

    def click(self, button, mouse_button=1):
        x, y = button_corners(self.screen.width, self.screen.height)[button]
        self.click_at(x + SIDE // 2, y + SIDE // 2, mouse_button)

    def click_at(self, x, y, mouse_button=1):
        self.screen.xdotool("mousemove", x, y, "click", mouse_button)

    def keys(self, *names):
        self.screen.xdotool("key", "--delay", 20, *names)

    def answer(self, text):
        """Types `text` on the program's terminal."""
        data = text.encode()
        while data:
            data = data[os.write(self.terminal, data):]

    def run_dialogue(self, button, prompt, answer, mouse_button=1):
        """Clicks save or load, waits for its prompt and for the window to hide, types the answer
        and its line end, and waits for the window to come back."""
        printed = len(self.out.text())
        self.click(button, mouse_button)
        # A generation end just before the click may print the automatic save's report first.
        wait_until(lambda: self.out.text()[printed:].endswith(prompt),
                   lambda: "the prompt %r (the console reads %r)" % (prompt, self.out.text()[printed:]))
        wait_until(lambda: not self.screen.find_window(visible_only=True), "the window to hide during the dialogue")
        self.answer(answer + "\n")
        wait_until(lambda: self.screen.find_window(visible_only=True), "the window to come back")

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end")

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.kill()
        for pipe in (self.process.stdout, self.process.stderr):
            try:
                pipe.close()
            except OSError:
                pass
        if self.terminal is not None:
            os.close(self.terminal)
            self.terminal = None


def on_screen(width, height):
    """Runs the test on a screen of that size rather than 1280 x 800."""

    def mark(test):
        test.screen_size = (width, height)
        return test

    return mark


def started_before(env, folder):
    """`env` with a configuration folder of its own under `folder` that holds the mark of an
    earlier start, so the program shows no first-start hint, and writes nothing into the user's."""
    config = os.path.join(folder, "config")
    os.makedirs(os.path.join(config, "vivarium"))
    with open(os.path.join(config, "vivarium", "started-before"), "w") as f:
        f.write("started\n")
    return dict(env, XDG_CONFIG_HOME=config)


class ProgramCase(unittest.TestCase):
    """One run of the program on its own screen, from its own folder; with a terminal on its
    standard input unless `CONSOLE` is false. It has started before (no first-start hint) unless
    `FIRST_START` is set; with `OPENER_STATUS` set, xdg-open is a stand-in that ends with it."""

    CONSOLE = True
    FIRST_START = False
    OPENER_STATUS = None

    def setUp(self):
        width, height = getattr(getattr(self, self._testMethodName), "screen_size", (WIDTH, HEIGHT))
        self.screen = VirtualScreen(width=width, height=height)
        self.addCleanup(self.screen.stop)
        self.folder = tempfile.mkdtemp(prefix="vivarium-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        copy_program(PROGRAM, self.folder)
        self.initial_files = set(os.listdir(self.folder))
        # Started from another folder: what the program reads and writes lies beside it all the same.
        self.elsewhere = tempfile.mkdtemp(prefix="vivarium-e2e-cwd-")
        self.addCleanup(shutil.rmtree, self.elsewhere, True)
        self.home = tempfile.mkdtemp(prefix="vivarium-e2e-home-")
        self.addCleanup(shutil.rmtree, self.home, True)
        env = dict(self.screen.env, XDG_CONFIG_HOME=os.path.join(self.home, "config"))
        if not self.FIRST_START:
            env = started_before(self.screen.env, self.home)
        if self.OPENER_STATUS is not None:
            opener = os.path.join(self.home, "bin", "xdg-open")
            os.makedirs(os.path.dirname(opener))
            with open(opener, "w") as f:
                f.write("#!/bin/sh\necho \"$1\" > '%s.asked'\nexit %d\n" % (opener, self.OPENER_STATUS))
            os.chmod(opener, 0o755)
            env["PATH"] = os.path.dirname(opener) + os.pathsep + env["PATH"]
        self.program = RunningProgram(self.folder, self.screen, cwd=self.elsewhere, env=env, console=self.CONSOLE)
        self.addCleanup(self.program.stop)

    # --- looking at the screen -------------------------------------------------------------

    def shows_picture(self, button, picture):
        return shows_picture(self.screen, self.folder, button, picture)

    def rim_pixels(self, shot=None):
        return (shot or self.screen.shot()).count(FIELD, is_reach_rim)

    def rim_pixels_beside_text(self):
        return self.screen.shot().count_beside_text(is_reach_rim)

    def pause(self):
        self.program.click("pause")
        wait_until(lambda: self.shows_picture("pause", "play.png"), "the play picture on the pause button")

    def steady_shot(self):
        """A screenshot once two in a row agree: the frames after a pause are all alike."""
        previous = self.screen.shot()
        while True:
            shot = self.screen.shot()
            if shot.data == previous.data:
                return shot
            previous = shot

    def pause_with_a_lone_ladybug(self, keep_clear, attempts=5):
        """Pauses the world at a moment when a ladybug stands alone (`find_ladybug`), letting it run
        on a little between tries; the steady screenshot and that ladybug's middle."""
        for attempt in range(attempts):
            self.pause()
            shot = self.steady_shot()
            try:
                return shot, self.find_ladybug(shot, keep_clear)
            except AssertionError:
                if attempt == attempts - 1:
                    raise
                self.program.click("pause")
                time.sleep(0.5)

    def find_ladybug(self, shot, keep_clear):
        """The middle of the red of a ladybug that stands at least 40 px from the toolbar, from
        the edges and from the areas `keep_clear`, with no other red within 60 px of it."""
        width, height = shot.width, shot.height
        for y in range(40, height - 40, 2):
            for x in range(SIDE + 40, width - SIDE - 40, 2):
                if not is_ladybug_red(shot.pixel(x, y)) or any(inside(a, (x, y), 40) for a in keep_clear):
                    continue
                red = [(u, v) for v in range(max(0, y - 60), min(height, y + 60))
                       for u in range(max(0, x - 60), min(width, x + 60)) if is_ladybug_red(shot.pixel(u, v))]
                if max(abs(u - x) for u, _ in red) > 30 or max(abs(v - y) for _, v in red) > 30:
                    continue
                return (round(sum(u for u, _ in red) / len(red)), round(sum(v for _, v in red) / len(red)))
        raise AssertionError("no ladybug stands alone in the field")

    def keep_screenshot(self, shot, name):
        """Keeps a screenshot for a person to look at when VIVARIUM_KEEP_SCREENSHOTS names a folder."""
        folder = os.environ.get("VIVARIUM_KEEP_SCREENSHOTS")
        if folder:
            shot.save(os.path.join(folder, name + ".png"))

    def assert_still_running(self):
        self.assertTrue(self.program.running(), "the program ended; its errors:\n" + self.program.err.text())

    def read_population(self, name):
        path = self.program.path(name)

        def complete():
            if not os.path.exists(path):
                return None
            with open(path) as f:
                text = f.read()
            return text if text.endswith("\n") else None

        return wait_until(complete, "the file " + name)



class ProgramTest(ProgramCase):
    """The program as started from a shell: save and load ask on its terminal."""

    def test_the_window_fills_the_screen_with_the_toolbar_and_the_status_text(self):
        geometry = self.screen.xdotool("getwindowgeometry", self.program.window)
        self.assertIn("Position: 0,0", geometry)
        self.assertIn("Geometry: %dx%d" % (WIDTH, HEIGHT), geometry)
        for button, picture in FIRST_PICTURES.items():
            self.assertTrue(self.shows_picture(button, picture), "%s should show %s" % (button, picture))
        shot = self.screen.shot()
        self.assertGreater(shot.count(TEXT_AREA, is_text_ink), 500)
        self.assertGreater(shot.count(FIELD, lambda p: p == BACKGROUND), WIDTH * HEIGHT // 2)
        self.assertEqual(self.rim_pixels(shot), 0, "no hazard at the start")

    def test_toolbar_buttons_change_what_the_screen_shows(self):
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard's yellow reach circle")

        running = self.screen.shot()
        # The pause button acts on the press: the play picture shows before the mouse comes up.
        x, y = BUTTONS["pause"]
        self.screen.xdotool("mousemove", x + 35, y + 35, "mousedown", 1)
        wait_until(lambda: self.shows_picture("pause", "play.png"), "the play picture while the button is held")
        self.screen.xdotool("mouseup", 1)
        paused = self.screen.shot()
        self.assertGreater(paused.count(TEXT_AREA, is_opaque_black), 300, "opaque text while paused")
        self.assertGreater(paused.count(TEXT_AREA, is_opaque_black), 5 * running.count(TEXT_AREA, is_opaque_black))

        # The hazard buttons act on the release, and only over the button.
        before = self.rim_pixels_beside_text()
        x, y = BUTTONS["less_hazard"]
        self.screen.xdotool("mousemove", x + 35, y + 35, "mousedown", 1, "mousemove", 640, 400, "mouseup", 1)
        # Events are handled in order: once the click after the release shows, the release was handled.
        self.program.click("respawn")
        wait_until(lambda: self.shows_picture("respawn", "respwan_food_on.png"), "the respawning picture")
        self.assertEqual(self.rim_pixels_beside_text(), before, "a release beside the button removes nothing")
        self.program.click("less_hazard")
        wait_until(lambda: self.rim_pixels() == 0, "the hazard to go")

        self.program.click("pause")
        wait_until(lambda: self.shows_picture("pause", "pause.png"), "the pause picture again")
        self.assert_still_running()

    def test_saving_writes_the_population_beside_the_program(self):
        self.program.click("more_ladybug")
        self.program.click("more_ladybug")
        self.program.run_dialogue("save", SAVE_PROMPT, "saved.txt")
        lines = self.read_population("saved.txt").split("\n")[:-1]
        self.assertEqual(lines[0], "Generations:")
        self.assertRegex(lines[1], r"^[0-9]+$")
        self.assertEqual(lines[2:4], ["Genome length:", "65"])
        chromosomes = lines[4:]
        self.assertEqual(len(chromosomes), 2 * 24)
        for i in range(24):
            self.assertEqual(chromosomes[2 * i], "Chromosome: %d" % i)
            genes = [float(g) for g in chromosomes[2 * i + 1].split(" ")]
            self.assertEqual(len(genes), 65)
            self.assertTrue(all(-10 <= g < 10 for g in genes))
        # The prompt, exactly, and nothing after the saving.
        self.assertEqual(self.program.out.text(), SAVE_PROMPT)
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"saved.txt"})
        self.assertEqual(os.listdir(self.elsewhere), [])

    def test_loading_reads_a_population_file(self):
        self.pause()
        genes = [[format(((i * 65 + j) * 37 % 199 - 99) / 10, ".6g") for j in range(65)] for i in range(22)]
        text = "Generations:\n77\nGenome length:\n65\n" + "".join(
            "Chromosome: %d\n%s\n" % (i, " ".join(g)) for i, g in enumerate(genes))
        with open(os.path.join(self.folder, "start.txt"), "w") as f:
            f.write(text)

        self.program.run_dialogue("load", LOAD_PROMPT, "start.txt")
        self.program.run_dialogue("save", SAVE_PROMPT, "again.txt")
        self.assertEqual(self.read_population("again.txt"), text)
        self.assertEqual(self.program.out.text(), LOAD_PROMPT + SAVE_PROMPT)

    def test_abort_cancels_both_dialogues(self):
        self.program.run_dialogue("save", SAVE_PROMPT, "abort")
        self.program.run_dialogue("load", LOAD_PROMPT, "abort")
        # The program still answers clicks, and wrote nothing.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the dialogues")
        self.assertEqual(set(os.listdir(self.folder)), self.initial_files)
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assertEqual(self.program.out.text(), SAVE_PROMPT + LOAD_PROMPT)

    def test_only_the_first_word_of_an_answer_is_used_and_the_next_prompt_waits(self):
        self.program.run_dialogue("save", SAVE_PROMPT, "alpha beta")
        self.read_population("alpha")
        wait_until(lambda: self.program.out.text() == SAVE_PROMPT + FIRST_WORD_NOTE % "alpha",
                   lambda: "the note on the name used (the console reads %r)" % self.program.out.text())

        # The word left over answers nothing: the next save asks and waits for the user.
        printed = len(self.program.out.text())
        self.program.click("save")
        wait_until(lambda: self.program.out.text()[printed:].endswith(SAVE_PROMPT), "the second prompt")
        wait_until(lambda: not self.screen.find_window(visible_only=True), "the window to hide")
        time.sleep(3)
        self.assertIsNone(self.screen.find_window(visible_only=True), "the second prompt should still wait")
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"alpha"})
        self.program.answer("abort\n")
        wait_until(lambda: self.screen.find_window(visible_only=True), "the window to come back")
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"alpha"})
        self.assertEqual(self.program.out.text(), SAVE_PROMPT + FIRST_WORD_NOTE % "alpha" + SAVE_PROMPT)

    def test_keys_change_the_rates_and_never_end_the_run(self):
        self.pause()
        before = self.screen.shot()
        self.program.keys(*["Up"] * 10)
        wait_until(lambda: self.screen.shot().region(MUTATION_LINE) != before.region(MUTATION_LINE),
                   "the mutation rate to change")
        between = self.screen.shot()
        self.assertEqual(between.region(ELITISM_LINE), before.region(ELITISM_LINE))
        self.assertEqual(between.region(COUNT_LINES), before.region(COUNT_LINES))

        self.program.keys("Right")
        wait_until(lambda: self.screen.shot().region(ELITISM_LINE) != between.region(ELITISM_LINE),
                   "the elitism rate to change")
        self.assertEqual(self.screen.shot().region(MUTATION_LINE), between.region(MUTATION_LINE))

        self.program.keys("space", "KP_Add", "KP_Subtract", "Left", "Down", "Return", "a", "F2", "Tab", "BackSpace")
        # Events are handled in order: once the click after the keys shows, the keys were handled.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the keys")
        self.assert_still_running()

    def test_escape_ends_the_program_with_status_0(self):
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def test_the_exit_button_ends_the_program_with_status_0(self):
        self.program.click("exit")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def test_a_close_request_leaves_the_program_running(self):
        self.assertTrue(send_close_request(self.screen.display, self.program.window))
        # Events are handled in order: once the click after the request shows, the request was handled.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the close request")
        self.assert_still_running()
        self.assertEqual(self.screen.find_window(visible_only=True), self.program.window)

    def test_g_shows_and_hides_the_learning_panel(self):
        learning, _ = panel_areas(WIDTH, HEIGHT)
        self.pause()
        before = self.steady_shot()
        self.program.keys("g")
        wait_until(lambda: changed_share(before, self.screen.shot(), learning) > 0.9, "the learning panel")
        shown = self.screen.shot()
        self.assertEqual([p for p in shown.changes(before) if not inside(learning, p)], [])
        self.program.keys("g")
        wait_until(lambda: self.screen.shot().data == before.data, "the frame as it was without the panel")
        self.assert_still_running()

    def test_a_click_on_a_ladybug_opens_the_inspector_and_buttons_keep_their_clicks(self):
        learning, inspector = panel_areas(WIDTH, HEIGHT)
        before, ladybug = self.pause_with_a_lone_ladybug((learning, inspector, TEXT_AREA))
        self.program.click_at(*ladybug)
        wait_until(lambda: changed_share(before, self.screen.shot(), inspector) > 0.9, "the inspector")
        shown = self.steady_shot()
        ring = (ladybug[0] - 40, ladybug[1] - 40, ladybug[0] + 40, ladybug[1] + 40)
        self.assertGreater(shown.count(ring, is_ring), 100, "the ring around the ladybug")
        self.assertEqual([p for p in shown.changes(before) if not (inside(inspector, p) or near(p, ladybug, 40))],
                         [])

        # The button takes its click, and the inspector stays open.
        self.program.click("more_ladybug")
        wait_until(lambda: self.screen.shot().region(COUNT_LINES) != shown.region(COUNT_LINES),
                   "two more ladybugs in the status text")
        self.assertGreater(changed_share(before, self.screen.shot(), inspector), 0.9)
        self.assertGreater(self.screen.shot().count(ring, is_ring), 100)

        # The same ladybug again closes it (the newcomers may stand anywhere, a few pixels of it).
        self.program.click_at(*ladybug)
        wait_until(lambda: changed_share(before, self.screen.shot(), inspector) < 0.1, "the inspector to close")
        self.assertEqual(self.screen.shot().count(ring, is_ring), 0)
        self.assert_still_running()

    def check_panels_stand_clear(self):
        width, height = self.screen.width, self.screen.height
        learning, inspector = panel_areas(width, height)
        toolbar = [(x, y, x + SIDE, y + SIDE) for x, y in button_corners(width, height).values()]
        # The widest status line, "Bugs: 1000 (Hiding non elite bugs)", ends before x = 340.
        text = (0, height - 133, 340, height)
        for panel in (learning, inspector):
            self.assertTrue(0 <= panel[0] and panel[2] <= width and 0 <= panel[1] and panel[3] <= height)
            for area in toolbar + [text]:
                self.assertFalse(overlap(panel, area), "%r covers %r" % (panel, area))

        self.program.click("respawn")
        before, ladybug = self.pause_with_a_lone_ladybug((learning, inspector, text))
        self.program.keys("g")
        self.program.click_at(*ladybug)
        wait_until(lambda: min(changed_share(before, self.screen.shot(), panel) for panel in (learning, inspector))
                   > 0.9, "both panels")
        shown = self.steady_shot()
        self.keep_screenshot(shown, "program-%dx%d" % (width, height))
        stray = [p for p in shown.changes(before)
                 if not (inside(learning, p) or inside(inspector, p) or near(p, ladybug, 40))]
        self.assertEqual(stray, [])
        for area in toolbar + [text]:
            self.assertEqual(shown.region(area), before.region(area), "%r changed" % (area,))

    @on_screen(1024, 768)
    def test_the_panels_leave_the_toolbar_and_the_status_text_free_at_1024x768(self):
        self.check_panels_stand_clear()

    @on_screen(1920, 1080)
    def test_the_panels_leave_the_toolbar_and_the_status_text_free_at_1920x1080(self):
        self.check_panels_stand_clear()



    def test_a_file_of_no_population_is_refused_on_the_console(self):
        for name, text in (("empty.txt", ""), ("hello.txt", "hello\n"), ("help.html", None)):
            with self.subTest(name):
                if text is not None:
                    with open(self.program.path(name), "w") as f:
                        f.write(text)
                written = len(self.program.err.text())
                self.program.run_dialogue("load", LOAD_PROMPT, name)
                line = "Could not load a population from '%s': %s\n" % (self.program.path(name), NO_POPULATION)
                wait_until(lambda: self.program.err.text()[written:] == line,
                           lambda: "%r on standard error, not %r" % (line, self.program.err.text()[written:]))
        self.assert_still_running()

    def test_the_start_says_nothing_of_vertical_sync(self):
        # The window shows its status text, so the window and its drawing are set up.
        self.program.keys("g")
        time.sleep(1.0)
        self.assertNotIn("vertical sync", self.program.err.text())
        self.assertEqual(self.program.err.text(), "")


def fill_pixels(shot, area, colour):
    return shot.count(area, lambda p: p == colour)


class WindowDialogueTest(ProgramCase):
    """The program as started from a desktop menu, its standard input /dev/null: save and load ask
    in a box inside the window, which stays shown."""

    CONSOLE = False

    def box_shown(self, shot=None):
        return fill_pixels(shot or self.screen.shot(), BOX_AREA, BOX_FILL) > 20000

    def notice_shown(self, fill):
        return fill_pixels(self.screen.shot(), NOTICE_AREA, fill) > 5000

    def open_box(self, button):
        self.program.click(button)
        wait_until(self.box_shown, "the box of the %s in the window" % button)
        self.assertEqual(self.screen.find_window(visible_only=True), self.program.window, "the window stays shown")

    def type_in_box(self, text, *keys):
        """Types `text` into the open box, then presses `keys` (xdotool names)."""
        if text:
            self.screen.xdotool("type", "--delay", 40, text)
        if keys:
            self.program.keys(*keys)

    def ask_in_box(self, button, name):
        """Opens the box, types `name`, confirms with Enter and waits for the box to go."""
        self.open_box(button)
        self.type_in_box(name, "Return")
        wait_until(lambda: not self.box_shown(), "the box to close")

    def test_a_name_typed_into_the_window_box_saves_the_file_and_loads_it_back(self):
        genes = [[format(((i * 65 + j) * 41 % 197 - 98) / 10, ".6g") for j in range(65)] for i in range(20)]
        text = "Generations:\n61\nGenome length:\n65\n" + "".join(
            "Chromosome: %d\n%s\n" % (i, " ".join(g)) for i, g in enumerate(genes))
        with open(os.path.join(self.folder, "start.txt"), "w") as f:
            f.write(text)
        running = self.screen.shot()
        wait_until(lambda: self.screen.shot().data != running.data, "the world to move")

        self.open_box("save")
        # The world stands still while the box is open, and keys other than the box's change nothing:
        # the box takes no space, and the world gets neither it nor the arrows (Up and Down pick
        # from the box's list of files).
        still = self.screen.shot()
        time.sleep(1.5)
        self.assertTrue(self.screen.shot().data == still.data, "the world moved while the box was open")
        self.type_in_box(None, "space", "Right", "Left")
        self.type_in_box("x")
        wait_until(lambda: self.screen.shot().region(BOX_AREA) != still.region(BOX_AREA), "the typed x in the box")
        self.assertEqual(self.screen.shot().region(TEXT_AREA), still.region(TEXT_AREA), "the status text changed")
        self.type_in_box(None, "BackSpace")
        self.type_in_box("boxed.txt", "Return")
        wait_until(lambda: not self.box_shown(), "the box to close")

        saved = self.read_population("boxed.txt")
        self.assertTrue(saved.startswith("Generations:\n"), saved[:40])
        wait_until(lambda: self.notice_shown(NOTICE_FILL), "the notice of the save")
        self.assertNotIn("xboxed.txt", os.listdir(self.folder))

        self.ask_in_box("load", "start.txt")
        self.ask_in_box("save", "again.txt")
        self.assertEqual(self.read_population("again.txt"), text)
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"start.txt", "boxed.txt", "again.txt"})

        # The notice goes after a few seconds, and the world runs on; nothing went to the console.
        wait_until(lambda: not self.notice_shown(NOTICE_FILL), "the notice to go")
        running = self.screen.shot()
        wait_until(lambda: self.screen.shot().data != running.data, "the world to move again")
        self.assertEqual(self.program.out.text(), "")
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assert_still_running()

    def test_a_file_of_no_population_is_refused_in_the_window_and_the_learning_history_stays(self):
        # The learning panel's title says "since the start" until a population is loaded.
        learning, _ = panel_areas(WIDTH, HEIGHT)
        title = (learning[0], learning[1], learning[2], learning[1] + 30)
        self.program.keys("g")
        wait_until(lambda: changed_share(self.screen.shot(), self.screen.shot(), title) == 0 and
                   self.screen.shot().count(title, is_text_ink) > 100, "the learning panel's title")
        before = self.screen.shot().region(title)
        written = len(self.program.err.text())
        self.ask_in_box("load", "help.html")
        wait_until(lambda: self.notice_shown(FAILURE_FILL), "the refusal in the window")
        self.assertFalse(self.notice_shown(NOTICE_FILL), "a notice of a load")
        self.assertEqual(self.program.err.text()[written:],
                         "Could not load a population from '%s': %s\n" % (self.program.path("help.html"), NO_POPULATION))
        # The notice may stand over the panel's title while it shows.
        wait_until(lambda: not self.notice_shown(FAILURE_FILL), "the refusal to go")
        self.assertEqual(self.screen.shot().region(title), before, "the learning panel's title changed")
        self.assert_still_running()

    def write_population(self, name, generation, count, age):
        """Writes a population file of `count` chromosomes whose genes tell it apart, last written
        `age` seconds ago; returns its text."""
        text = "Generations:\n%d\nGenome length:\n65\n" % generation + "".join(
            "Chromosome: %d\n%s\n" % (i, " ".join(format(((i + generation) * 7 + j) % 19 - 9.5, ".6g")
                                                   for j in range(65))) for i in range(count))
        path = self.program.path(name)
        with open(path, "w") as f:
            f.write(text)
        moment = time.time() - age
        os.utime(path, (moment, moment))
        return text

    def list_shown(self):
        return fill_pixels(self.screen.shot(), LIST_AREA, BOX_FILL) > 20000

    def test_the_load_box_lists_the_population_files_newest_first_to_pick_with_arrows_or_a_click(self):
        texts = {"newest.txt": self.write_population("newest.txt", 40, 20, 10),
                 "middle.txt": self.write_population("middle.txt", 30, 20, 100),
                 "oldest.txt": self.write_population("oldest.txt", 20, 20, 1000)}
        with open(self.program.path("notes.txt"), "w") as f:
            f.write("hello\n")

        # Down twice picks the second newest; Enter loads it.
        self.open_box("load")
        wait_until(self.list_shown, "the list of files under the load box")
        self.keep_screenshot(self.screen.shot(), "load-box")
        self.type_in_box(None, "Down", "Down")
        self.type_in_box(None, "Return")
        wait_until(lambda: not self.box_shown(), "the box to close")
        self.ask_in_box("save", "check.txt")
        self.assertEqual(self.read_population("check.txt"), texts["middle.txt"])

        # The save box lists the same files, and check.txt, just saved, first; Up from the top
        # stays there. A click on the fourth row (oldest.txt) picks it.
        self.open_box("load")
        wait_until(self.list_shown, "the list under the load box again")
        self.program.click_at(WIDTH // 2, LIST_FIRST_ROW + 3 * LIST_ROW + LIST_ROW // 2)
        self.type_in_box(None, "Return")
        wait_until(lambda: not self.box_shown(), "the box to close after the click")
        self.open_box("save")
        wait_until(self.list_shown, "the list under the save box")
        self.type_in_box(None, "Down", "Up", "Up")
        self.type_in_box(None, "Return")
        wait_until(lambda: not self.box_shown(), "the save box to close")
        # The save went to the newest file, check.txt, which now holds what oldest.txt held.
        wait_until(lambda: self.read_population("check.txt") == texts["oldest.txt"], "check.txt to hold oldest.txt")
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files,
                         {"newest.txt", "middle.txt", "oldest.txt", "notes.txt", "check.txt"})
        self.assert_still_running()

    def test_escape_and_abort_cancel_the_window_box(self):
        said = self.program.err.text()
        self.open_box("save")
        self.type_in_box("gone.txt", "Escape")
        wait_until(lambda: not self.box_shown(), "Escape to close the box")
        self.open_box("load")
        self.type_in_box("abort", "Return")
        wait_until(lambda: not self.box_shown(), "abort to close the box")

        # Nothing was written or said, and the Escape that closed the box did not end the run.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the boxes")
        self.assert_still_running()
        self.assertFalse(self.notice_shown(NOTICE_FILL) or self.notice_shown(FAILURE_FILL))
        self.assertEqual(set(os.listdir(self.folder)), self.initial_files)
        self.assertEqual((self.program.out.text(), self.program.err.text()), ("", said))
        # Outside the box, Escape ends the program as ever.
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def test_a_failed_save_or_load_shows_in_the_window(self):
        for button, name, line in (
                ("load", "missing.txt", "Could not load a population from '%s': No such file or directory"),
                ("save", "nowhere/pop.txt", "Could not save the population to '%s': No such file or directory")):
            with self.subTest(button=button):
                written = len(self.program.err.text())
                self.ask_in_box(button, name)
                wait_until(lambda: self.notice_shown(FAILURE_FILL), "the failure in the window")
                self.assertEqual(self.program.err.text()[written:], line % self.program.path(name) + "\n")
                wait_until(lambda: not self.notice_shown(FAILURE_FILL), "the failure notice to go")
        self.assertEqual(set(os.listdir(self.folder)), self.initial_files)
        self.assert_still_running()


class KeysTest(ProgramCase):
    """The keys and the pointer beside the toolbar: P, the main keyboard's + and -, the key list,
    Escape closing one thing at a time, and the buttons' names."""

    def key_list_shown(self, shot=None):
        return fill_pixels(shot or self.screen.shot(), BOX_AREA, KEY_LIST_FILL) > 50000

    def test_p_pauses_and_resumes_and_the_pause_button_follows(self):
        self.program.keys("p")
        wait_until(lambda: self.shows_picture("pause", "play.png"), "the play picture after P")
        still = self.steady_shot()
        time.sleep(1.0)
        self.assertEqual(self.screen.shot().data, still.data, "the world moved while paused")
        self.program.keys("p")
        wait_until(lambda: self.shows_picture("pause", "pause.png"), "the pause picture after P again")
        wait_until(lambda: self.screen.shot().data != still.data, "the world to move again")

    def test_the_main_keyboard_s_plus_and_minus_change_the_speed(self):
        # The generation line ends with the speed while the world runs, "(Speed = 2x)".
        line = (0, HEIGHT - 133 + 63, 300, HEIGHT - 133 + 84)

        def shown():
            return self.screen.shot().region(line)

        def wait_for(condition, what):
            wait_until(condition, what, patience=10)

        # A generation that ends meanwhile changes the line too: then the round is run again.
        for attempt in range(3):
            try:
                one = shown()
                self.program.keys("plus")
                wait_for(lambda: shown() != one, "+ to change the speed")
                two = shown()
                self.program.keys("equal")
                wait_for(lambda: shown() not in (one, two), "= to change the speed")
                self.program.keys("minus")
                wait_for(lambda: shown() == two, "- to halve the speed to 2x")
                self.program.keys("minus")
                wait_for(lambda: shown() == one, "- to halve the speed to 1x")
                return
            except AssertionError:
                if attempt == 2:
                    raise

    def test_the_key_list_shows_on_h_and_f1_and_escape_closes_the_innermost_first(self):
        learning, inspector = panel_areas(WIDTH, HEIGHT)
        text = (0, HEIGHT - 133, 340, HEIGHT)
        self.program.click("respawn")
        before, ladybug = self.pause_with_a_lone_ladybug((learning, inspector, text, BOX_AREA))
        self.assertFalse(self.key_list_shown(before))
        for key in ("h", "F1"):
            with self.subTest(key=key):
                self.program.keys(key)
                wait_until(self.key_list_shown, "the key list on " + key)
                self.keep_screenshot(self.steady_shot(), "keys")
                self.program.keys(key)
                wait_until(lambda: self.steady_shot().data == before.data, "the key list to go on " + key)

        self.program.keys("g")
        self.program.click_at(*ladybug)
        self.program.keys("h")
        wait_until(lambda: self.key_list_shown() and min(
            changed_share(before, self.screen.shot(), panel) for panel in (learning, inspector)) > 0.9,
            "the key list, the learning panel and the inspector")
        # One Escape each: the key list, then the inspector, then the learning panel, then the run.
        self.program.keys("Escape")
        wait_until(lambda: not self.key_list_shown(), "Escape to close the key list")
        self.assertGreater(changed_share(before, self.steady_shot(), inspector), 0.9, "the inspector closed too")
        self.program.keys("Escape")
        wait_until(lambda: changed_share(before, self.screen.shot(), inspector) < 0.1, "Escape to close the inspector")
        self.assertGreater(changed_share(before, self.steady_shot(), learning), 0.9, "the learning panel closed too")
        self.program.keys("Escape")
        wait_until(lambda: changed_share(before, self.screen.shot(), learning) < 0.1, "Escape to close the panel")
        self.assert_still_running()
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def tooltip_pixels(self, button):
        x, y = BUTTONS[button]
        # Beside the pointer, in the field next to the column, or left of it for the right column.
        area = (max(0, x - 420), max(0, y - 40), min(WIDTH, x + SIDE + 420), min(HEIGHT, y + SIDE + 60))
        return self.screen.shot().count(area, lambda p: p == TOOLTIP_FILL)

    def test_a_pointer_resting_on_a_button_shows_its_name_until_a_press(self):
        for button in ("more_hazard", "pause"):
            with self.subTest(button=button):
                x, y = BUTTONS[button]
                self.screen.xdotool("mousemove", x + 35, y + 35)
                wait_until(lambda: self.tooltip_pixels(button) > 300, "the name of " + button)
                self.screen.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
                wait_until(lambda: self.tooltip_pixels(button) == 0, "the name to go with the pointer")
        # A click hides it, and it stays hidden while the pointer rests where it clicked.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "the hazard of the click")
        time.sleep(1.5)
        self.assertEqual(self.tooltip_pixels("more_hazard"), 0)
        self.assertEqual(self.screen.shot().count(FIELD, lambda p: p == TOOLTIP_FILL), 0)


class FirstStartTest(ProgramCase):
    """The first start of the program for a user: a one-line hint that fades."""

    FIRST_START = True

    def hint_pixels(self):
        return self.screen.shot().count(HINT_AREA, lambda p: p == HINT_FILL)

    def test_the_first_start_shows_a_hint_that_fades_and_the_next_start_does_not(self):
        wait_until(lambda: self.hint_pixels() > 2000, "the first-start hint")
        self.keep_screenshot(self.screen.shot(), "first-start")
        wait_until(lambda: self.hint_pixels() == 0, "the hint to fade out")
        self.assertTrue(os.path.exists(os.path.join(self.home, "config", "vivarium", "started-before")))
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

        again = RunningProgram(self.folder, self.screen, cwd=self.elsewhere,
                               env=dict(self.screen.env, XDG_CONFIG_HOME=os.path.join(self.home, "config")))
        self.addCleanup(again.stop)
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            self.assertEqual(self.hint_pixels(), 0, "a hint at the second start")
            time.sleep(0.2)


class HelpWithoutBrowserTest(ProgramCase):
    """The help button where no browser opens the page (xdg-open ends with status 3)."""

    CONSOLE = False
    OPENER_STATUS = 3

    def test_the_help_button_says_in_the_window_where_the_page_is(self):
        self.program.click("help")
        wait_until(lambda: fill_pixels(self.screen.shot(), NOTICE_AREA, FAILURE_FILL) > 5000, "the notice of the help page")
        page = self.program.path("help.html")
        with open(os.path.join(self.home, "bin", "xdg-open.asked")) as f:
            self.assertEqual(f.read(), page + "\n")
        wait_until(lambda: "Could not open the help page %s\n" % page in self.program.err.text(), "the console line")
        self.assert_still_running()


class HelpWithBrowserTest(ProgramCase):
    """The help button where a browser opens the page (xdg-open ends with status 0)."""

    CONSOLE = False
    OPENER_STATUS = 0

    def test_the_help_button_shows_no_notice_when_the_page_opens(self):
        self.program.click("help")
        wait_until(lambda: os.path.exists(os.path.join(self.home, "bin", "xdg-open.asked")), "the opener to be asked")
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            self.assertEqual(fill_pixels(self.screen.shot(), NOTICE_AREA, FAILURE_FILL), 0)
            time.sleep(0.2)
        self.assertEqual(self.program.err.text(), "")


class NoDisplayTest(unittest.TestCase):
    """The program started where it cannot open a window."""

    def run_program(self, env):
        done = subprocess.run([PROGRAM], env=without_leak_checks(env), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=PATIENCE)
        return done.returncode, done.stdout, done.stderr

    def assert_refused(self, env, reason):
        status, out, err = self.run_program(env)
        self.assertEqual(status, 1, err)
        self.assertEqual(out, "")
        self.assertTrue(err.startswith(NO_DISPLAY) and err.endswith("\n") and err.count("\n") == 1, repr(err))
        self.assertIn(reason, err)

    def test_without_a_display_the_program_says_so_in_one_line_and_ends_with_status_1(self):
        unset = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        # A display number that no server has taken.
        number = next(n for n in range(4000, 5000) if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                      and not os.path.exists("/tmp/.X%d-lock" % n))
        for name, env, reason in (("DISPLAY unset", unset, "DISPLAY is not set"),
                                  ("DISPLAY empty", dict(unset, DISPLAY=""), "DISPLAY is not set"),
                                  ("no server", dict(unset, DISPLAY=":%d" % number),
                                   "the X display ':%d' cannot be opened" % number)):
            with self.subTest(name):
                self.assert_refused(env, reason)

    def test_a_server_that_refuses_the_program_ends_it_with_status_1(self):
        # A server that wants a key which the program is not given.
        keys = tempfile.mkdtemp(prefix="vivarium-e2e-auth-")
        self.addCleanup(shutil.rmtree, keys, True)
        key_file = os.path.join(keys, "Xauthority")
        screen = VirtualScreen(key_file=key_file)
        self.addCleanup(screen.stop)
        env = dict(screen.env, XAUTHORITY=os.path.join(keys, "none"))
        self.assert_refused(env, "the X display '%s' cannot be opened: " % screen.display)


class InstallTest(unittest.TestCase):
    """`cmake --install` of the build that made the program, into a fresh prefix with a space in its
    path, then the installed command started, and the installation removed again."""

    def setUp(self):
        self.build = os.path.dirname(os.path.abspath(PROGRAM))
        self.source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.prefix = tempfile.mkdtemp(prefix="vivarium e2e prefix-")
        self.addCleanup(shutil.rmtree, self.prefix, True)
        # The list of installed files in the build folder is the user's: it is put back as it was.
        manifest = os.path.join(self.build, "install_manifest.txt")
        if os.path.exists(manifest):
            with open(manifest, "rb") as f:
                users = f.read()

            def put_back():
                with open(manifest, "wb") as f:
                    f.write(users)
            self.addCleanup(put_back)
        else:
            self.addCleanup(lambda: os.path.exists(manifest) and os.remove(manifest))
        done = subprocess.run([CMAKE, "--install", self.build, "--prefix", self.prefix], capture_output=True, text=True,
                              timeout=PATIENCE)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.manifest = os.path.join(self.prefix, "manifest.txt")
        shutil.copy(manifest, self.manifest)

    def at(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_an_install_puts_the_program_its_command_and_menu_entry_in_place_and_it_starts(self):
        folder = self.at("lib", "vivarium")
        program = os.path.join(folder, "vivarium")
        command = self.at("bin", "vivarium")
        entry = self.at("share", "applications", "vivarium.desktop")
        icons = [self.at("share", "icons", "hicolor", "scalable", "apps", "vivarium.svg"),
                 self.at("share", "icons", "hicolor", "128x128", "apps", "vivarium.png")]

        lab = os.path.join(folder, "vivarium-lab")
        lab_command = self.at("bin", "vivarium-lab")
        # The program's folder, as the build has it, with the lab beside the program.
        expected = {program, lab, os.path.join(folder, "help.html"), command, lab_command, entry} | set(icons)
        for extra in ("Images", "fonts"):
            for name in os.listdir(os.path.join(self.build, extra)) if os.path.isdir(os.path.join(self.build, extra)) else []:
                expected.add(os.path.join(folder, extra, name))
                with open(os.path.join(self.build, extra, name), "rb") as built, \
                        open(os.path.join(folder, extra, name), "rb") as installed:
                    self.assertEqual(built.read(), installed.read(), name)
        self.assertTrue(os.path.exists(os.path.join(folder, "fonts", "DejaVuSans.ttf")), "the status text's font")
        self.assertTrue(os.access(program, os.X_OK))
        with open(self.manifest) as f:
            self.assertEqual({line for line in f.read().split("\n") if line}, expected)

        # The commands are links to the program and the lab; the menu entry starts the program's.
        self.assertTrue(os.path.islink(command))
        self.assertEqual(os.path.realpath(command), os.path.realpath(program))
        self.assertTrue(os.path.islink(lab_command))
        self.assertEqual(os.path.realpath(lab_command), os.path.realpath(lab))
        # The installed lab runs from anywhere, and its training saves where it is told.
        trained = os.path.join(self.prefix, "trained.txt")
        done = subprocess.run([lab_command, "--generations", "2", "--seed", "3", "--save", trained],
                              capture_output=True, text=True, timeout=PATIENCE, env=without_leak_checks(os.environ))
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertTrue(os.path.exists(trained))
        with open(entry) as f:
            fields = dict(line.split("=", 1) for line in f.read().split("\n") if "=" in line)
        self.assertEqual(fields["Exec"], '"%s"' % command)
        self.assertEqual((fields["Type"], fields["Icon"], fields["Terminal"]), ("Application", "vivarium", "false"))
        if shutil.which("desktop-file-validate"):
            checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True, timeout=60)
            self.assertEqual((checked.returncode, checked.stdout), (0, ""), checked.stderr)

        # Started by the command from elsewhere, it finds its pictures and saves into its folder.
        screen = VirtualScreen()
        self.addCleanup(screen.stop)
        elsewhere = tempfile.mkdtemp(prefix="vivarium-e2e-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        home = tempfile.mkdtemp(prefix="vivarium-e2e-home-")
        self.addCleanup(shutil.rmtree, home, True)
        started = RunningProgram(folder, screen, cwd=elsewhere, env=started_before(screen.env, home), command=command)
        self.addCleanup(started.stop)
        for button, picture in FIRST_PICTURES.items():
            self.assertTrue(shows_picture(screen, folder, button, picture), "%s should show %s" % (button, picture))
        started.run_dialogue("save", SAVE_PROMPT, "mine.txt")
        wait_until(lambda: os.path.exists(os.path.join(folder, "mine.txt")), "the saved file in the program's folder")
        started.keys("Escape")
        self.assertEqual(started.wait_for_exit(), 0, started.err.text())

        # Removing it takes every installed file and keeps the user's own.
        done = subprocess.run(["bash", os.path.join(self.source, "scripts", "uninstall.sh"), self.manifest],
                              capture_output=True, text=True, timeout=PATIENCE)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, "Kept %s: it holds files of yours (saved populations).\n" % folder)
        self.assertEqual([path for path in expected if os.path.lexists(path)], [])
        self.assertEqual(os.listdir(folder), ["mine.txt"])


class InstallPrefixTest(unittest.TestCase):
    """Where `cmake --install` puts the program unless told otherwise."""

    def configure(self, build, *options):
        """Configures the project (without tests) into `build` for a user whose home is `self.home`;
        returns the install prefix that the cache then holds."""
        done = subprocess.run([CMAKE, "-S", self.source, "-B", build, "-DVIVARIUM_BUILD_TESTS=OFF"] + list(options),
                              env=dict(os.environ, HOME=self.home), capture_output=True, text=True, timeout=PATIENCE)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            return next(line.split("=", 1)[1] for line in f.read().split("\n")
                        if line.startswith("CMAKE_INSTALL_PREFIX:"))

    def test_the_user_s_own_local_folder_unless_another_prefix_is_chosen(self):
        self.source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.home = tempfile.mkdtemp(prefix="vivarium-e2e-home-")
        self.addCleanup(shutil.rmtree, self.home, True)
        local = os.path.join(self.home, ".local")
        for name, options, prefix in (("by default", [], local),
                                      ("chosen", ["-DCMAKE_INSTALL_PREFIX=/opt/vivarium"], "/opt/vivarium"),
                                      ("chosen to be the system's", ["-DCMAKE_INSTALL_PREFIX=/usr/local"], "/usr/local")):
            with self.subTest(name):
                build = os.path.join(self.home, "build " + name)
                self.assertEqual(self.configure(build, *options), prefix)
                # Configuring again keeps it.
                self.assertEqual(self.configure(build), prefix)
        with self.subTest("a build folder from before there was an installation"):
            build = os.path.join(self.home, "build chosen to be the system's")
            self.assertEqual(self.configure(build, "-UVIVARIUM_INSTALL_PREFIX_CHOSEN"), local)


def main():
    global PROGRAM, CMAKE
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program", required=True)
    parser.add_argument("--cmake", default="cmake")
    known, rest = parser.parse_known_args()
    PROGRAM = known.program
    CMAKE = known.cmake
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
