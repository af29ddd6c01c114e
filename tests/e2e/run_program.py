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
# Top-left corners of the toolbar's buttons on a 1280 x 800 screen with 70 x 70 pictures.
BUTTONS = {
    "exit": (RIGHT, 0),
    "help": (RIGHT, 70),
    "save": (RIGHT, HEIGHT - SIDE - 140),
    "load": (RIGHT, HEIGHT - SIDE - 70),
    "pause": (RIGHT, HEIGHT - SIDE),
    "less_food": (0, 0),
    "more_food": (0, 70),
    "respawn": (0, 140),
    "less_ladybug": (0, 210),
    "more_ladybug": (0, 280),
    "elite": (0, 350),
    "less_hazard": (0, 420),
    "more_hazard": (0, 490),
}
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
TEXT_AREA = (0, HEIGHT - 133, 300, HEIGHT)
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

    def __init__(self, display):
        self.data = subprocess.run(["import", "-display", display, "-window", "root", "-depth", "8", "rgb:-"],
                                   check=True, capture_output=True, timeout=60).stdout
        if len(self.data) != WIDTH * HEIGHT * 3:
            raise AssertionError("a screenshot of %d bytes" % len(self.data))

    def pixels(self, area):
        left, top, right, bottom = area
        for y in range(top, bottom):
            row = self.data[(y * WIDTH + left) * 3:(y * WIDTH + right) * 3]
            for i in range(0, len(row), 3):
                yield tuple(row[i:i + 3])

    def count(self, area, test):
        return sum(1 for p in self.pixels(area) if test(p))

    def count_beside_text(self, test):
        return sum(self.count(area, test) for area in FIELD_AREAS)

    def region(self, area):
        left, top, right, bottom = area
        return b"".join(self.data[(y * WIDTH + left) * 3:(y * WIDTH + right) * 3] for y in range(top, bottom))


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

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp",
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
        wait_until(self.answers, "the virtual screen " + self.display + " to take clients")

    def answers(self):
        if self.server.poll() is not None:
            raise AssertionError("Xvfb ended")
        probe = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=self.display),
                               capture_output=True, text=True, timeout=60)
        return probe.returncode == 0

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


class ProgramTest(unittest.TestCase):
    """One run of the program on its own screen, from its own folder."""

    def setUp(self):
        self.screen = VirtualScreen()
        self.addCleanup(self.screen.stop)
        self.display = self.screen.display

        self.folder = tempfile.mkdtemp(prefix="vivarium-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        built = os.path.dirname(os.path.abspath(PROGRAM))
        shutil.copy2(PROGRAM, os.path.join(self.folder, "vivarium"))
        shutil.copytree(os.path.join(built, "Images"), os.path.join(self.folder, "Images"))
        for extra in ("fonts",):
            if os.path.isdir(os.path.join(built, extra)):
                shutil.copytree(os.path.join(built, extra), os.path.join(self.folder, extra))
        shutil.copy2(os.path.join(built, "help.html"), self.folder)
        self.initial_files = set(os.listdir(self.folder))
        # Started from another folder: what the program reads and writes lies beside it all the same.
        self.elsewhere = tempfile.mkdtemp(prefix="vivarium-e2e-cwd-")
        self.addCleanup(shutil.rmtree, self.elsewhere, True)

        env = dict(os.environ, DISPLAY=self.display)
        # A sanitized build: the OpenGL driver is unloaded at exit before the leak checker runs,
        # which makes its own blocks read as leaks. The program's leaks are checked by the unit
        # tests; here the exit status must be the program's.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.program = subprocess.Popen([os.path.join(self.folder, "vivarium")], cwd=self.elsewhere, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(self.stop_program)
        self.out = Reader(self.program.stdout)
        self.err = Reader(self.program.stderr)

        self.window = wait_until(self.started_window, "the window titled " + TITLE)
        # The first frames are drawn once the status text shows.
        wait_until(lambda: self.shot().count(TEXT_AREA, is_text_ink) > 500, "the status text")

    def started_window(self):
        if self.program.poll() is not None:
            self.fail("the program ended with status %d at its start on %s:\n%s" % (
                self.program.returncode, self.display, self.err.text()))
        return self.find_window()

    def stop_program(self):
        if self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        for pipe in (self.program.stdin, self.program.stdout, self.program.stderr):
            try:
                pipe.close()
            except OSError:
                pass

    # --- talking to the screen -------------------------------------------------------------

    def xdotool(self, *arguments, check=True):
        return subprocess.run(["xdotool"] + [str(a) for a in arguments], env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=60, check=check).stdout

    def find_window(self, visible_only=False):
        arguments = ["search"] + (["--onlyvisible"] if visible_only else []) + ["--name", "^%s$" % TITLE]
        found = self.xdotool(*arguments, check=False).split()
        return int(found[0]) if found else None

    def shot(self):
        return Screenshot(self.display)

    def click(self, button):
        x, y = BUTTONS[button]
        self.xdotool("mousemove", x + SIDE // 2, y + SIDE // 2, "click", 1)

    def keys(self, *names):
        self.xdotool("key", "--delay", 20, *names)

    def button_area(self, button):
        x, y = BUTTONS[button]
        return (x, y, x + SIDE, y + SIDE)

    def shows_picture(self, button, picture):
        """Whether the button's square shows the picture, pixel for pixel where the picture is opaque."""
        expected = opaque_pixels(os.path.join(self.folder, "Images", picture))
        shown = list(self.shot().pixels(self.button_area(button)))
        matching = sum(1 for i, colour in expected.items() if close_to(shown[i], colour, 3))
        return matching >= 0.99 * len(expected)

    def rim_pixels(self, shot=None):
        return (shot or self.shot()).count(FIELD, is_reach_rim)

    def rim_pixels_beside_text(self):
        return self.shot().count_beside_text(is_reach_rim)

    def answer(self, text):
        self.program.stdin.write(text.encode())
        self.program.stdin.flush()

    def wait_for_prompt(self, transcript):
        wait_until(lambda: self.out.text() == transcript,
                   lambda: "the console to read %r (it reads %r)" % (transcript, self.out.text()))

    def run_dialogue(self, button, transcript, answer):
        """Clicks save or load, waits for the prompt and the hidden window, answers, and waits for
        the window to come back."""
        self.click(button)
        self.wait_for_prompt(transcript)
        wait_until(lambda: not self.find_window(visible_only=True), "the window to hide during the dialogue")
        self.answer(answer)
        wait_until(lambda: self.find_window(visible_only=True), "the window to come back")

    def pause(self):
        self.click("pause")
        wait_until(lambda: self.shows_picture("pause", "play.png"), "the play picture on the pause button")

    def assert_still_running(self):
        self.assertIsNone(self.program.poll(), "the program ended; its errors:\n" + self.err.text())

    def wait_for_exit(self):
        try:
            return self.program.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end")

    def read_population(self, name):
        path = os.path.join(self.folder, name)

        def complete():
            if not os.path.exists(path):
                return None
            with open(path) as f:
                text = f.read()
            return text if text.endswith("\n") else None

        return wait_until(complete, "the file " + name)

    # --- the tests -------------------------------------------------------------------------

    def test_the_window_fills_the_screen_with_the_toolbar_and_the_status_text(self):
        geometry = self.xdotool("getwindowgeometry", self.window)
        self.assertIn("Position: 0,0", geometry)
        self.assertIn("Geometry: %dx%d" % (WIDTH, HEIGHT), geometry)
        for button, picture in FIRST_PICTURES.items():
            self.assertTrue(self.shows_picture(button, picture), "%s should show %s" % (button, picture))
        shot = self.shot()
        self.assertGreater(shot.count(TEXT_AREA, is_text_ink), 500)
        self.assertGreater(shot.count(FIELD, lambda p: p == BACKGROUND), WIDTH * HEIGHT // 2)
        self.assertEqual(self.rim_pixels(shot), 0, "no hazard at the start")

    def test_toolbar_buttons_change_what_the_screen_shows(self):
        self.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard's yellow reach circle")

        running = self.shot()
        # The pause button acts on the press: the play picture shows before the mouse comes up.
        x, y = BUTTONS["pause"]
        self.xdotool("mousemove", x + 35, y + 35, "mousedown", 1)
        wait_until(lambda: self.shows_picture("pause", "play.png"), "the play picture while the button is held")
        self.xdotool("mouseup", 1)
        paused = self.shot()
        self.assertGreater(paused.count(TEXT_AREA, is_opaque_black), 300, "opaque text while paused")
        self.assertGreater(paused.count(TEXT_AREA, is_opaque_black), 5 * running.count(TEXT_AREA, is_opaque_black))

        # The hazard buttons act on the release, and only over the button.
        before = self.rim_pixels_beside_text()
        x, y = BUTTONS["less_hazard"]
        self.xdotool("mousemove", x + 35, y + 35, "mousedown", 1, "mousemove", 640, 400, "mouseup", 1)
        # Events are handled in order: once the click after the release shows, the release was handled.
        self.click("respawn")
        wait_until(lambda: self.shows_picture("respawn", "respwan_food_on.png"), "the respawning picture")
        self.assertEqual(self.rim_pixels_beside_text(), before, "a release beside the button removes nothing")
        self.click("less_hazard")
        wait_until(lambda: self.rim_pixels() == 0, "the hazard to go")

        self.click("pause")
        wait_until(lambda: self.shows_picture("pause", "pause.png"), "the pause picture again")
        self.assert_still_running()

    def test_saving_writes_the_population_beside_the_program(self):
        self.click("more_ladybug")
        self.click("more_ladybug")
        self.run_dialogue("save", SAVE_PROMPT, "saved.txt\n")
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
        self.assertEqual(self.out.text(), SAVE_PROMPT)
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"saved.txt"})
        self.assertEqual(os.listdir(self.elsewhere), [])

    def test_loading_reads_a_population_file(self):
        self.pause()
        genes = [[format(((i * 65 + j) * 37 % 199 - 99) / 10, ".6g") for j in range(65)] for i in range(22)]
        text = "Generations:\n77\nGenome length:\n65\n" + "".join(
            "Chromosome: %d\n%s\n" % (i, " ".join(g)) for i, g in enumerate(genes))
        with open(os.path.join(self.folder, "start.txt"), "w") as f:
            f.write(text)

        self.run_dialogue("load", LOAD_PROMPT, "start.txt\n")
        self.run_dialogue("save", LOAD_PROMPT + SAVE_PROMPT, "again.txt\n")
        self.assertEqual(self.read_population("again.txt"), text)

    def test_abort_cancels_both_dialogues(self):
        self.run_dialogue("save", SAVE_PROMPT, "abort\n")
        self.run_dialogue("load", SAVE_PROMPT + LOAD_PROMPT, "abort\n")
        # The program still answers clicks, and wrote nothing.
        self.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the dialogues")
        self.assertEqual(set(os.listdir(self.folder)), self.initial_files)
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assertEqual(self.out.text(), SAVE_PROMPT + LOAD_PROMPT)

    def test_keys_change_the_rates_and_never_end_the_run(self):
        self.pause()
        before = self.shot()
        self.keys(*["Up"] * 10)
        wait_until(lambda: self.shot().region(MUTATION_LINE) != before.region(MUTATION_LINE),
                   "the mutation rate to change")
        between = self.shot()
        self.assertEqual(between.region(ELITISM_LINE), before.region(ELITISM_LINE))
        self.assertEqual(between.region(COUNT_LINES), before.region(COUNT_LINES))

        self.keys("Right")
        wait_until(lambda: self.shot().region(ELITISM_LINE) != between.region(ELITISM_LINE),
                   "the elitism rate to change")
        self.assertEqual(self.shot().region(MUTATION_LINE), between.region(MUTATION_LINE))

        self.keys("space", "KP_Add", "KP_Subtract", "Left", "Down", "Return", "a", "F1", "Tab", "BackSpace")
        # Events are handled in order: once the click after the keys shows, the keys were handled.
        self.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the keys")
        self.assert_still_running()

    def test_escape_ends_the_program_with_status_0(self):
        self.keys("Escape")
        self.assertEqual(self.wait_for_exit(), 0, self.err.text())

    def test_the_exit_button_ends_the_program_with_status_0(self):
        self.click("exit")
        self.assertEqual(self.wait_for_exit(), 0, self.err.text())

    def test_a_close_request_leaves_the_program_running(self):
        self.assertTrue(send_close_request(self.display, self.window))
        # Events are handled in order: once the click after the request shows, the request was handled.
        self.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the close request")
        self.assert_still_running()
        self.assertEqual(self.find_window(visible_only=True), self.window)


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
