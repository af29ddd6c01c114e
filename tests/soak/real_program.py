"""The built program on a virtual screen of its own, for the soak and crash tests.

It starts Xvfb (1280 x 800), copies the program's folder (the executable, Images/, fonts/,
help.html) into a fresh temporary folder so that files land there, and starts the program from
it with its standard streams on pipes. A stand-in `xdg-open` on the program's PATH notes every
call, so the help button opens no browser. Clicks and keys go in through xdotool; the toolbar's
positions and the console's prompts are those of the end-to-end tests (tests/e2e).
Python 3 standard library only.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import run_program as e2e  # noqa: E402  (the end-to-end tests' helpers)

WIDTH, HEIGHT = e2e.WIDTH, e2e.HEIGHT
SIDE = e2e.SIDE
BUTTONS = e2e.BUTTONS
SAVE_PROMPT = e2e.SAVE_PROMPT
LOAD_PROMPT = e2e.LOAD_PROMPT
FIELD = e2e.FIELD
TITLE = e2e.TITLE
TOOLS = ("Xvfb", "xdotool", "import", "xmessage", "xwininfo")
# Exit status that CTest takes as a skip.
SKIPPED = 77
PATIENCE = e2e.PATIENCE

Reader = e2e.Reader
Screenshot = e2e.Screenshot

FAKE_OPENER = """#!/bin/sh
# Stands in for the browser opener: notes the address it was asked to open.
printf '%s\\n' "$*" >> "$(dirname "$0")/opened.log"
"""


def wait_until(condition, what, patience=PATIENCE):
    """The end-to-end tests' polling, at a quicker pace: a storm waits for many short things."""
    return e2e.wait_until(condition, what, patience, interval=0.05)


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


class Screen(e2e.VirtualScreen):
    """The end-to-end tests' virtual screen, with the tools a storm needs, and other clients'
    windows that go with it."""

    def __init__(self):
        super().__init__()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.helpers = []

    def xdotool(self, *arguments, check=True):
        return subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, capture_output=True, text=True,
                              timeout=60, check=check).stdout

    def root_window(self):
        info = subprocess.run(["xwininfo", "-root"], env=self.env, capture_output=True, text=True, timeout=60,
                              check=True).stdout
        return int(info.split("Window id:")[1].split()[0], 16)

    def focused_window(self):
        found = self.xdotool("getwindowfocus", check=False).split()
        return int(found[0]) if found else None

    def start_other_window(self, text):
        """A second X client's small window in the middle of the field, away from the toolbar."""
        helper = subprocess.Popen(["xmessage", "-geometry", "+560+300", text], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.helpers.append(helper)
        found = wait_until(lambda: self.xdotool("search", "--name", "^xmessage$", check=False).split(),
                           "the window of xmessage")
        return helper, int(found[-1])

    def shot(self):
        return Screenshot(self.display)

    def stop(self):
        for helper in self.helpers:
            if helper.poll() is None:
                helper.kill()
                helper.wait()
        super().stop()


class Program:
    """One run of the program from a copy of its folder, on a screen."""

    def __init__(self, built_program, screen, folder=None):
        self.screen = screen
        self.own_folder = folder is None
        self.folder = folder or tempfile.mkdtemp(prefix="vivarium-soak-")
        if self.own_folder:
            built = os.path.dirname(os.path.abspath(built_program))
            shutil.copy2(built_program, os.path.join(self.folder, "vivarium"))
            for extra in ("Images", "fonts"):
                if os.path.isdir(os.path.join(built, extra)):
                    shutil.copytree(os.path.join(built, extra), os.path.join(self.folder, extra))
            shutil.copy2(os.path.join(built, "help.html"), self.folder)
            bin_folder = os.path.join(self.folder, "bin")
            os.mkdir(bin_folder)
            opener = os.path.join(bin_folder, "xdg-open")
            with open(opener, "w") as f:
                f.write(FAKE_OPENER)
            os.chmod(opener, 0o755)

        env = dict(screen.env, PATH=os.path.join(self.folder, "bin") + os.pathsep + os.environ.get("PATH", ""))
        # A sanitized build: the OpenGL driver is unloaded at exit before the leak checker runs,
        # which makes the driver's own blocks read as leaks; the program's own leaks are the unit
        # tests' business.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.process = subprocess.Popen([os.path.join(self.folder, "vivarium")], cwd=self.folder, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        start_new_session=True)
        self.out = Reader(self.process.stdout)
        self.err = Reader(self.process.stderr)
        self.window = wait_until(self._started_window, "the window titled " + TITLE)
        wait_until(lambda: screen.shot().count(e2e.TEXT_AREA, e2e.is_text_ink) > 500, "the status text")

    def _started_window(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended at its start with status %d:\n%s"
                                 % (self.process.returncode, self.err.text()))
        return self.find_window()

    def find_window(self, visible_only=False):
        arguments = ["search"] + (["--onlyvisible"] if visible_only else []) + ["--name", "^%s$" % TITLE]
        found = self.screen.xdotool(*arguments, check=False).split()
        return int(found[0]) if found else None

    def path(self, name):
        return os.path.join(self.folder, name)

    def running(self):
        return self.process.poll() is None

    def resident_kib(self):
        """The program's resident memory in KiB, or None once it has ended."""
        try:
            with open("/proc/%d/status" % self.process.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            return None
        return None

    def click(self, button, mouse_button=1):
        x, y = BUTTONS[button]
        self.screen.xdotool("mousemove", x + SIDE // 2, y + SIDE // 2, "click", mouse_button)

    def click_at(self, x, y, mouse_button=1):
        self.screen.xdotool("mousemove", x, y, "click", mouse_button)

    def keys(self, *names):
        self.screen.xdotool("key", "--delay", 5, *names)

    def answer_dialogue(self, button, prompt, answer, mouse_button=1):
        """Clicks save or load, waits for its prompt and for the window to hide, types the answer
        and waits for the window to come back."""
        printed = len(self.out.text())
        self.click(button, mouse_button)
        # A generation end just before the click may print the automatic save's report first.
        wait_until(lambda: self.out.text()[printed:].endswith(prompt),
                   lambda: "the prompt %r (the console reads %r)" % (prompt, self.out.text()[printed:]))
        wait_until(lambda: not self.find_window(visible_only=True), "the window to hide during the dialogue")
        self.process.stdin.write(answer.encode() + b"\n")
        self.process.stdin.flush()
        wait_until(lambda: self.find_window(visible_only=True), "the window to come back")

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

    def remove_folder(self):
        if self.own_folder:
            shutil.rmtree(self.folder, True)


def read_population(path):
    """(generation, chromosome count, genes per chromosome) of a complete population file, else None."""
    try:
        with open(path) as f:
            lines = f.read().split("\n")
    except OSError:
        return None
    if len(lines) < 5 or lines[0] != "Generations:" or lines[2] != "Genome length:" or lines[-1] != "":
        return None
    body = lines[4:-1]
    if len(body) % 2 != 0:
        return None
    for i in range(0, len(body), 2):
        if body[i] != "Chromosome: %d" % (i // 2):
            return None
    lengths = {len(body[i].split(" ")) for i in range(1, len(body), 2)}
    return int(lines[1]), len(body) // 2, lengths
