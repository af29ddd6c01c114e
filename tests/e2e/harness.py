#!/usr/bin/env python3
"""What the end-to-end tests share: the built program driven as a person would drive it.

Every test starts its own virtual screen (Xvfb, 1280 x 800 unless it asks for another size),
copies the program's folder (the executable, Images/, fonts/, help.html) into a fresh temporary
folder and starts it there (from another working folder, which must stay empty). So tests run side
by side. Clicks and keys go in through xdotool, the screen comes back through ImageMagick's
import, and the console dialogues are answered through the program's standard input, a terminal
of the test's own (`ProgramCase` with CONSOLE set); without one the program is started with its
standard input from /dev/null, as a desktop menu does, and answers in the window.

The tests are program_test.py (the program) and install_test.py (its installation); each runs
through `main()`, which exits with 77 (a skip for CTest) when Xvfb, xdotool or ImageMagick is
missing, and with --list prints its tests for CTest to register.
"""

import argparse
import collections
import ctypes
import ctypes.util
import functools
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
    """Where the windows of the learning panel (top) and the inspector (bottom) first stand: 10 px
    left of the right column, 10 px from the top and the bottom edge, their pictures of 440 x 320
    and 440 x 330 under title bars of 25 px."""
    left = width - SIDE - 10 - 440
    return (left, 10, left + 440, 10 + 25 + 320), (left, height - 10 - 25 - 330, left + 440, height - 10)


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
# The settings window (R) first stands at (110, 40): a title bar of 25 pixels (text 19 and the frame's
# 3 above and below), 8 of padding, then its first row, the mutation rate, 25 pixels high: a field
# 250 pixels wide that ends in its - and + buttons, each 25 pixels square and 4 apart.
SETTINGS_TITLE = (110, 40, 110 + 400, 40 + 25)
SETTINGS_MUTATION_FIELD = (110 + 8 + 40, 40 + 25 + 8 + 12)
SETTINGS_MUTATION_PLUS = (110 + 8 + 250 - 12, SETTINGS_MUTATION_FIELD[1])
SETTINGS_MUTATION_MINUS = (110 + 8 + 250 - 25 - 4 - 12, SETTINGS_MUTATION_FIELD[1])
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

# The box of a save or load in the window stands in the middle of the screen. Each panel and
# notice is filled with a colour of its own, which nothing else on the screen shows.
BOX_FILL = (250, 250, 240)
NOTICE_FILL = (224, 240, 255)
FAILURE_FILL = (255, 226, 222)
BOX_AREA = (SIDE + 1, HEIGHT // 4, RIGHT - 1, 3 * HEIGHT // 4)
# The list of population files under the box: 640 px wide, from 80 px below the middle; its rows
# 24 px high below a title row.
LIST_AREA = ((WIDTH - 640) // 2, HEIGHT // 2 + 80, (WIDTH + 640) // 2, HEIGHT - 12)
LIST_FIRST_ROW = HEIGHT // 2 + 80 + 8 + 26
LIST_ROW = 24
# The window of the key list (H or F1), first in the middle of the screen, the toolbar's names under
# the pointer, the first-start hint at the bottom middle: each its own ground.
KEY_LIST_FILL = (246, 246, 252)
TOOLTIP_FILL = (255, 255, 225)
HINT_FILL = (40, 60, 40)
HINT_AREA = (SIDE + 1, HEIGHT - 240, RIGHT - 1, HEIGHT - 100)
# A notice stands at the top in the middle, unless a panel stands there: then right below it,
# anywhere over the field above the status text.
NOTICE_AREA = (SIDE + 1, 0, RIGHT - 1, 120)
NOTICE_ANYWHERE = (SIDE + 1, 0, RIGHT - 1, TEXT_AREA[1])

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

    def rows(self, area):
        """The rows of `area`, each as bytes of RGB."""
        left, top, right, bottom = area
        for y in range(top, bottom):
            yield self.data[(y * self.width + left) * 3:(y * self.width + right) * 3]

    def pixels(self, area):
        for row in self.rows(area):
            yield from zip(row[0::3], row[1::3], row[2::3])

    def colours(self, area):
        """How many pixels of `area` show each colour (counted by the C code of Counter and zip,
        so a whole frame takes a fraction of a second)."""
        counts = collections.Counter()
        for row in self.rows(area):
            counts.update(zip(row[0::3], row[1::3], row[2::3]))
        return counts

    def count(self, area, test):
        """How many pixels of `area` pass `test`, which is asked once per colour shown there."""
        return sum(n for colour, n in self.colours(area).items() if test(colour))

    def count_beside_text(self, test):
        return sum(self.count(area, test) for area in FIELD_AREAS)

    def region(self, area):
        return b"".join(self.rows(area))

    def changes(self, other, area=None):
        """The points of `area` (the whole screen by default) where two screenshots of one screen
        differ."""
        area = area or (0, 0, self.width, self.height)
        found = []
        for y, mine, theirs in zip(range(area[1], area[3]), self.rows(area), other.rows(area)):
            if mine != theirs:
                found += [(area[0] + i // 3, y) for i in range(0, len(mine), 3) if mine[i:i + 3] != theirs[i:i + 3]]
        return found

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
    return len(a.changes(b, area)) / ((right - left) * (bottom - top))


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


@functools.lru_cache(maxsize=None)
def opaque_pixels(path):
    """The opaque pixels of a 70 x 70 picture, by their index in the picture: what the window shows
    there whatever lies beneath (the rounded corners of a button let the field show through)."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True,
                         timeout=60).stdout
    return {i // 4: tuple(raw[i:i + 3]) for i in range(0, len(raw), 4) if raw[i + 3] == 255}


def button_area(button, screen):
    x, y = button_corners(screen.width, screen.height)[button]
    return (x, y, x + SIDE, y + SIDE)


def shows_picture(screen, folder, button, picture, shot=None):
    """Whether the button's square on `shot` (a new screenshot of `screen` by default) shows the
    picture of the program in `folder`, pixel for pixel where the picture is opaque."""
    expected = opaque_pixels(os.path.join(folder, "Images", picture))
    shown = list((shot or screen.shot()).pixels(button_area(button, screen)))
    matching = sum(1 for i, colour in expected.items() if close_to(shown[i], colour, 3))
    return matching >= 0.99 * len(expected)


def shows_pictures(screen, folder, pictures):
    """The buttons of `pictures` (button: picture) that one screenshot shows otherwise."""
    shot = screen.shot()
    return [button for button, picture in pictures.items() if not shows_picture(screen, folder, button, picture, shot)]


def wait_for_pictures(screen, folder, pictures, window=None):
    """Waits until one screenshot shows every button of `pictures` (button: picture) as given;
    the status text that marks a started program may show on a screenshot taken while the rest of
    a first frame is still on its way to the screen. Gives up naming the buttons that differ, with
    the window's geometry when `window` is given."""
    differing = []

    def shown():
        differing[:] = shows_pictures(screen, folder, pictures)
        return not differing

    def what():
        geometry = screen.xdotool("getwindowgeometry", window, check=False) if window else None
        return "the first pictures on the buttons; these showed another: %s%s" % (
            ", ".join(differing), "\n" + geometry if geometry else "")

    wait_until(shown, what, patience=30)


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

    def __init__(self, key_file=None, width=WIDTH, height=HEIGHT, resets=False):
        """With `key_file`, the server takes only clients that show the key written there; its own
        clients (`env`) are given it. With `resets`, the server resets whenever its last client
        leaves, as Xvfb does by default."""
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        access = []
        if key_file:
            write_key(key_file)
            access = ["-auth", key_file]
        self.server = subprocess.Popen(
            # A key that xdotool presses is released at once, but on a loaded machine the release can
            # reach the server late enough for it to repeat the key, and the program to take two
            # strokes for one; the tests' screen never repeats a key.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp",
             "-ardelay", "30000", "-arinterval", "30000"]
            + ([] if resets else ["-noreset"]) + access,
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

    def __init__(self, folder, screen, cwd, env=None, console=True, command=None, arguments=()):
        self.folder = folder
        self.screen = screen
        env = without_leak_checks(env or screen.env)
        self.terminal = None
        if console:
            self.terminal, stdin = quiet_terminal()
        else:
            stdin = subprocess.DEVNULL
        try:
            self.process = subprocess.Popen([command or os.path.join(folder, "vivarium")] + list(arguments),
                                            cwd=cwd, env=env,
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
        close_streams(self.process, self.terminal)
        self.terminal = None


def close_streams(process, terminal):
    """Closes the pipes of a program's standard output and error, and the test's side of its
    terminal when it has one."""
    for pipe in (process.stdout, process.stderr):
        try:
            pipe.close()
        except OSError:
            pass
    if terminal is not None:
        os.close(terminal)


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


def program_of_its_own(test, screen):
    """A copy of the program in a folder of its own and a home folder for it, both removed after
    `test`, with an environment on `screen` in which it has started before; returns the folder,
    the home and the environment."""
    folder = tempfile.mkdtemp(prefix="vivarium-e2e-")
    test.addCleanup(shutil.rmtree, folder, True)
    copy_program(PROGRAM, folder)
    home = tempfile.mkdtemp(prefix="vivarium-e2e-home-")
    test.addCleanup(shutil.rmtree, home, True)
    return folder, home, dict(started_before(screen.env, home), HOME=home)


class ProgramCase(unittest.TestCase):
    """One run of the program on its own screen, from its own folder; with a terminal on its
    standard input unless `CONSOLE` is false. It has started before (no first-start hint) unless
    `FIRST_START` is set; with `OPENER_STATUS` set, xdg-open is a stand-in that ends with it."""

    CONSOLE = True
    FIRST_START = False
    OPENER_STATUS = None
    # The command line after the program's name.
    ARGUMENTS = ()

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
        env = dict(self.screen.env, XDG_CONFIG_HOME=os.path.join(self.home, "config"), HOME=self.home)
        if not self.FIRST_START:
            env = dict(started_before(self.screen.env, self.home), HOME=self.home)
        if self.OPENER_STATUS is not None:
            opener = os.path.join(self.home, "bin", "xdg-open")
            os.makedirs(os.path.dirname(opener))
            with open(opener, "w") as f:
                f.write("#!/bin/sh\necho \"$1\" > '%s.asked'\nexit %d\n" % (opener, self.OPENER_STATUS))
            os.chmod(opener, 0o755)
            env["PATH"] = os.path.dirname(opener) + os.pathsep + env["PATH"]
        self.program = RunningProgram(self.folder, self.screen, cwd=self.elsewhere, env=env, console=self.CONSOLE,
                                      arguments=[a.format(folder=self.folder, home=self.home) for a in self.ARGUMENTS])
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

    def pause_with_a_lone_ladybug(self, keep_clear, attempts=20):
        """Pauses the world at a moment when a ladybug stands alone (`find_ladybug`), letting it run
        on for a second of its own between tries (a slow build moves it less in a second of the
        clock); the steady screenshot and that ladybug's middle."""
        for attempt in range(attempts):
            self.pause()
            shot = self.steady_shot()
            try:
                return shot, self.find_ladybug(shot, keep_clear)
            except AssertionError:
                if attempt == attempts - 1:
                    raise
                self.program.click("pause")
                wait_until(lambda: self.screen.shot().region(FIELD) != shot.region(FIELD), "the world to move on")
                time.sleep(1.0)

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



def fill_pixels(shot, area, colour):
    return shot.count(area, lambda p: p == colour)



def main():
    """Runs the tests of the calling script (`--program` the built program, `--cmake` the cmake
    that built it, then unittest's arguments), or lists them one `Class.test_name` a line
    (`--list`)."""
    global PROGRAM, CMAKE
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--list", action="store_true")
    known, rest = parser.parse_known_args()
    tests = unittest.defaultTestLoader.loadTestsFromModule(sys.modules["__main__"])
    if known.list:
        for test in _each_test(tests):
            print(".".join(test.id().split(".")[-2:]))
        return
    if not known.program:
        parser.error("--program is required")
    PROGRAM = known.program
    CMAKE = known.cmake
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest)


def _each_test(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from _each_test(test)
        else:
            yield test
