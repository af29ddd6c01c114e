#!/usr/bin/env python3
"""Drives the built program as a person would.

Every test starts its own virtual screen (Xvfb, 1280 x 800), copies the program's folder (the
executable, Images/, fonts/, help.html) into a fresh temporary folder and starts it there (from
another working folder, which must stay empty).
Clicks and keys go in through xdotool, the screen comes back through ImageMagick's import, and the
console dialogues are answered through the program's standard input.

Usage: run_program.py --program PATH/TO/vivarium [unittest arguments, e.g. ProgramTest.test_x]
Exits with 77 (a skip for CTest) when Xvfb, xdotool or ImageMagick is missing.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = None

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


class VirtualScreen:
    """An Xvfb server of its own, on a display number that the server picks free.

    The program is started only once the server has answered a first client, and the server does
    not reset when its clients leave: a client that comes while the server is still starting up or
    resetting is turned away now and then.
    """

    def __init__(self, width=WIDTH, height=HEIGHT):
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp",
             "-noreset"],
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


class RunningProgram:
    """The program started from `folder` on `screen`, in a session of its own, with its standard
    streams on pipes; ready once its window shows the status text."""

    def __init__(self, folder, screen, cwd, env=None):
        self.folder = folder
        self.screen = screen
        env = dict(env or screen.env)
        # A sanitized build: the OpenGL driver is unloaded at exit before the leak checker runs,
        # which makes the driver's own blocks read as leaks. The program's own leaks are the unit
        # tests' business; here the exit status must be the program's.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.process = subprocess.Popen([os.path.join(folder, "vivarium")], cwd=cwd, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        start_new_session=True)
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
        self.process.stdin.write(text.encode())
        self.process.stdin.flush()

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
        for pipe in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                pipe.close()
            except OSError:
                pass


def on_screen(width, height):
    """Runs the test on a screen of that size rather than 1280 x 800."""

    def mark(test):
        test.screen_size = (width, height)
        return test

    return mark


class ProgramTest(unittest.TestCase):
    """One run of the program on its own screen, from its own folder."""

    def setUp(self):
        self.screen = VirtualScreen(*getattr(getattr(self, self._testMethodName), "screen_size", (WIDTH, HEIGHT)))
        self.addCleanup(self.screen.stop)
        self.folder = tempfile.mkdtemp(prefix="vivarium-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        copy_program(PROGRAM, self.folder)
        self.initial_files = set(os.listdir(self.folder))
        # Started from another folder: what the program reads and writes lies beside it all the same.
        self.elsewhere = tempfile.mkdtemp(prefix="vivarium-e2e-cwd-")
        self.addCleanup(shutil.rmtree, self.elsewhere, True)
        self.program = RunningProgram(self.folder, self.screen, cwd=self.elsewhere)
        self.addCleanup(self.program.stop)

    # --- looking at the screen -------------------------------------------------------------

    def button_area(self, button):
        x, y = button_corners(self.screen.width, self.screen.height)[button]
        return (x, y, x + SIDE, y + SIDE)

    def shows_picture(self, button, picture):
        """Whether the button's square shows the picture, pixel for pixel where the picture is opaque."""
        expected = opaque_pixels(os.path.join(self.folder, "Images", picture))
        shown = list(self.screen.shot().pixels(self.button_area(button)))
        matching = sum(1 for i, colour in expected.items() if close_to(shown[i], colour, 3))
        return matching >= 0.99 * len(expected)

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

    # --- the tests -------------------------------------------------------------------------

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

        self.program.keys("space", "KP_Add", "KP_Subtract", "Left", "Down", "Return", "a", "F1", "Tab", "BackSpace")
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
        self.pause()
        before = self.steady_shot()
        ladybug = self.find_ladybug(before, (learning, inspector, TEXT_AREA))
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
        self.pause()
        before = self.steady_shot()
        ladybug = self.find_ladybug(before, (learning, inspector, text))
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


def main():
    global PROGRAM
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program", required=True)
    known, rest = parser.parse_known_args()
    PROGRAM = known.program
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
