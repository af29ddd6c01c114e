"""The built program on a virtual screen of its own, for the soak and crash tests.

The end-to-end tests' screen and running program (tests/e2e), started from a copy of the
program's folder so that files land there, with a stand-in `xdg-open` on the program's PATH that
notes every call, so the help button opens no browser.
Python 3 standard library only.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness as e2e  # noqa: E402  (the end-to-end tests' helpers)

WIDTH, HEIGHT = e2e.WIDTH, e2e.HEIGHT
SIDE = e2e.SIDE
SAVE_PROMPT = e2e.SAVE_PROMPT
LOAD_PROMPT = e2e.LOAD_PROMPT
FIELD = e2e.FIELD
TOOLS = ("Xvfb", "xdotool", "import", "xmessage", "xwininfo")
# Exit status that CTest takes as a skip.
SKIPPED = 77
PATIENCE = e2e.PATIENCE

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
        self.helpers = []

    def root_window(self):
        info = subprocess.run(["xwininfo", "-root"], env=self.env, capture_output=True, text=True, timeout=60,
                              check=True).stdout
        return int(info.split("Window id:")[1].split()[0], 16)

    def focused_window(self):
        found = (self.xdotool("getwindowfocus", check=False) or "").split()
        return int(found[0]) if found else None

    def start_other_window(self, text):
        """A second X client's small window in the middle of the field, away from the toolbar."""
        helper = subprocess.Popen(["xmessage", "-geometry", "+560+300", text], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.helpers.append(helper)
        found = wait_until(lambda: (self.xdotool("search", "--name", "^xmessage$", check=False) or "").split(),
                           "the window of xmessage")
        return helper, int(found[-1])

    def stop(self):
        for helper in self.helpers:
            if helper.poll() is None:
                helper.kill()
                helper.wait()
        super().stop()


class Program(e2e.RunningProgram):
    """One run of the program from a copy of its folder (a fresh one, or `folder` that an earlier
    run filled), started there, with the stand-in browser opener."""

    def __init__(self, built_program, screen, folder=None):
        self.own_folder = folder is None
        if self.own_folder:
            folder = tempfile.mkdtemp(prefix="vivarium-soak-")
            e2e.copy_program(built_program, folder)
            bin_folder = os.path.join(folder, "bin")
            os.mkdir(bin_folder)
            opener = os.path.join(bin_folder, "xdg-open")
            with open(opener, "w") as f:
                f.write(FAKE_OPENER)
            os.chmod(opener, 0o755)
        env = dict(screen.env, PATH=os.path.join(folder, "bin") + os.pathsep + os.environ.get("PATH", ""))
        # A user who has started the program before: no first-start hint, no mark in the real home.
        self.home = tempfile.mkdtemp(prefix="vivarium-soak-home-")
        super().__init__(folder, screen, cwd=folder, env=e2e.started_before(env, self.home))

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

    def stop(self):
        super().stop()
        shutil.rmtree(self.home, True)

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
