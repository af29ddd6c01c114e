#!/usr/bin/env python3
"""Measures the real program's main loop on a 1920 x 1080 virtual screen and prints the table.

  bench/window.py [--program build/vivarium] [--one-thread] [--baseline PROGRAM]
                  [--other LABEL=PROGRAM ...] [--seconds 10] [--ladybugs 20,200,1000,3000]

Each program is started on a screen of its own (Xvfb, software rendering) with a terminal on its
standard input, as from a shell. For each number of ladybugs a generated population file of that
many ladybugs is loaded: on the command line (`vivarium FILE`) by a build that takes one, else
through the load button and the console, as a person would with a build from before the command
line. The loop is measured for --seconds at 1x and then at 16x (Space four times): turns per
second, draw calls per frame, the longest world step and the world seconds that pass per real
second. Last, the processor time of a paused program and of its X server: with the start's 20
ladybugs, and with 3,000 loaded (and 500 food items, where the program takes --food; a build
without a command line keeps its 5).

--one-thread measures the loop of --program a second time, started with `--threads 1` (not
paused: then the world does not step); --baseline and each --other measure further programs the
same way. The programs take turns, so that all meet much the
same load from other work, and the world seconds per real second at 16x of --program are printed
against each of the others as ratios.

Draw calls and frames are counted by bench/gl_calls.c, built here with the C compiler and
preloaded into the program. The world's figures come from the program itself, which writes them
when VIVARIUM_FRAME_STATS names a file. A program without those figures (--baseline: a build
from before they existed) steps the world by all the real time of a turn times the speed, so
its world seconds per real second are the speed and its longest world step is its longest time
between two frames times the speed, which is what the table then shows.

Targets (exit status 1 when one does not hold for --program): with 3,000 ladybugs at 16x no world
step longer than 0.1 s and at least 12 world seconds per real second, and with --one-thread at
least 1.3 times the world seconds per real second of one thread; at most 40 draw calls per frame
with 3,000 ladybugs; a paused program at most 2 % of a processor core with 20 ladybugs and at
most 5 % with 3,000.
"""

import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import harness  # noqa: E402  (the end-to-end tests' virtual screen, terminal, console reader and program copy)

WIDTH, HEIGHT = 1920, 1080
# Centres of the right column's buttons, 70 x 70 pictures, on a 1920 x 1080 screen.
LOAD_BUTTON = (WIDTH - 35, HEIGHT - 70 - 70 + 35)
PAUSE_BUTTON = (WIDTH - 35, HEIGHT - 70 + 35)
GENES = 65
SETTLE_SECONDS = 3.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The counters of bench/gl_calls.c, in their order in its file.
COUNTERS = ("draw_calls", "frames", "most_draw_calls", "longest_frame_us", "frame_draw_calls")
# The population of a program started without a file.
START_LADYBUGS = 20
POPULATION_FILE = "population.txt"

TARGET_LONGEST_STEP = 0.1
TARGET_WORLD_RATE = 12.0
TARGET_DRAW_CALLS = 40
# World seconds per real second at 16x with 3,000 ladybugs: every core against one thread.
TARGET_THREADS_GAIN = 1.3
# A paused program's share of a core, in %, by its ladybugs.
TARGET_PAUSED_CORE = {20: 2.0, 3000: 5.0}
PAUSED_LADYBUGS = sorted(TARGET_PAUSED_CORE)
# The food of the paused program with 3,000 ladybugs, where it takes --food.
PAUSED_FOOD = {3000: 500}


def population_file(path, ladybugs, seed):
    """A population file of `ladybugs` chromosomes of random genes as the program draws them:
    tenths from -10.0 to 9.9."""
    chooser = random.Random(seed)
    with open(path, "w") as f:
        f.write("Generations:\n0\nGenome length:\n%d\n" % GENES)
        for i in range(ladybugs):
            genes = " ".join("%g" % (chooser.randrange(200) / 10 - 10) for _ in range(GENES))
            f.write("Chromosome: %d\n%s\n" % (i, genes))


def build_counter(folder):
    library = os.path.join(folder, "gl_calls.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, os.path.join(ROOT, "bench", "gl_calls.c"),
                    "-ldl"], check=True)
    return library


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime: fields 14 and 15 of the line, 12 and 13 after the command's name.
    return int(fields[11]) + int(fields[12])


def takes_command_line(program):
    """Whether the program reads options and a population file from its command line: such a
    build answers --version without a display; one from before starts (and, without a display,
    fails)."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    try:
        done = subprocess.run([program, "--version"], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=30)
    except subprocess.TimeoutExpired:
        return False
    return done.returncode == 0 and done.stdout.startswith("vivarium ")


class Program:
    """A program to measure: its label, its path and the options that it is started with."""

    def __init__(self, label, path, options=()):
        self.label, self.path, self.options = label, path, list(options)
        self.command_line = takes_command_line(path)


class Run:
    """One program started from a copy of its folder on a 1920 x 1080 virtual screen, with a
    terminal on its standard input (as from a shell), the draw-call counter preloaded and its own
    figures asked for; `arguments` go on its command line."""

    def __init__(self, program, counter_library, folder, arguments=()):
        self.screen = harness.VirtualScreen(width=WIDTH, height=HEIGHT)
        self.folder = folder
        self.process = None
        self.terminal = None
        try:
            harness.copy_program(program, folder)
            self.counts_path = os.path.join(folder, "gl_calls.bin")
            self.figures_path = os.path.join(folder, "frame_figures.txt")
            # As if started before: no first-start hint, and nothing written into the user's settings.
            env = harness.started_before(self.screen.env, folder)
            env.update(LD_PRELOAD=counter_library, VIVARIUM_GL_CALLS=self.counts_path,
                       VIVARIUM_FRAME_STATS=self.figures_path)
            self.terminal, stdin = harness.quiet_terminal()
            try:
                self.process = subprocess.Popen([os.path.join(folder, "vivarium")] + list(arguments), cwd=folder,
                                                env=env, stdin=stdin, stdout=subprocess.PIPE,
                                                stderr=subprocess.PIPE, start_new_session=True)
            finally:
                os.close(stdin)
            self.out = harness.Reader(self.process.stdout)
            self.err = harness.Reader(self.process.stderr)
            harness.wait_until(self.started_window, "the program's window")
            harness.wait_until(lambda: self.counts()["frames"] > 10, "the first frames")
        except BaseException:
            self.stop()
            raise

    def started_window(self):
        if self.process.poll() is not None:
            raise AssertionError("the program ended with status %d:\n%s" % (self.process.returncode,
                                                                           self.err.text()))
        return self.screen.find_window()

    def counts(self):
        try:
            with open(self.counts_path, "rb") as f:
                data = f.read(8 * len(COUNTERS))
        except FileNotFoundError:
            data = b""
        if len(data) < 8 * len(COUNTERS):
            return dict.fromkeys(COUNTERS, 0)
        return dict(zip(COUNTERS, struct.unpack("<%dQ" % len(COUNTERS), data)))

    def reset_maxima(self):
        with open(self.counts_path, "r+b") as f:
            f.seek(8 * COUNTERS.index("most_draw_calls"))
            f.write(struct.pack("<2Q", 0, 0))

    def figures(self):
        """The program's lines of figures so far, each a dict; none for a program without them."""
        if not os.path.exists(self.figures_path):
            return []
        lines = []
        with open(self.figures_path) as f:
            for line in f:
                if line.endswith("\n"):
                    lines.append({k: float(v) for k, v in (item.split("=") for item in line.split())})
        return lines

    def click(self, point):
        self.screen.xdotool("mousemove", point[0], point[1], "click", 1)

    def load(self, name):
        """Loads a population file through the load button and the console, as a person would."""
        printed, complained = len(self.out.text()), len(self.err.text())
        self.click(LOAD_BUTTON)
        harness.wait_until(lambda: self.out.text()[printed:].endswith(harness.LOAD_PROMPT),
                               "the load prompt")
        data = (name + "\n").encode()
        while data:
            data = data[os.write(self.terminal, data):]
        harness.wait_until(lambda: self.screen.find_window(visible_only=True), "the window after loading")
        if "Could not" in self.err.text()[complained:]:
            raise AssertionError("the load failed: " + self.err.text()[complained:])

    def measure(self, seconds, speed):
        """Turns and frames per second, draw calls per frame, the longest world step and the
        world seconds per real second over `seconds`."""
        time.sleep(SETTLE_SECONDS)
        self.reset_maxima()
        before, figures_before, start = self.counts(), self.figures(), time.monotonic()
        ticks = cpu_ticks(self.process.pid)
        time.sleep(seconds)
        after, figures_after, elapsed = self.counts(), self.figures(), time.monotonic() - start
        ticks = cpu_ticks(self.process.pid) - ticks
        frames = after["frames"] - before["frames"]
        result = {
            "core_share": ticks / CLOCK_TICKS / elapsed * 100,
            "frames_per_second": frames / elapsed,
            "draw_calls": (after["draw_calls"] - before["draw_calls"]) / max(frames, 1),
            "most_draw_calls": after["most_draw_calls"],
        }
        if figures_before and figures_after and figures_after[-1]["seconds"] > figures_before[-1]["seconds"]:
            first, last = figures_before[-1], figures_after[-1]
            span = last["seconds"] - first["seconds"]
            if last["speed"] != speed:
                raise AssertionError("the program runs at %gx, not %dx" % (last["speed"], speed))
            result["turns_per_second"] = (last["turns"] - first["turns"]) / span
            result["world_rate"] = (last["world_seconds"] - first["world_seconds"]) / span
            result["longest_step"] = max(line["longest_step"] for line in figures_after[len(figures_before):])
            result["ladybugs"] = int(last["ladybugs"])
            result["inferred"] = False
        else:
            # Every turn draws a frame (the window has the focus) and steps the world by its
            # whole length times the speed.
            result["turns_per_second"] = result["frames_per_second"]
            result["world_rate"] = float(speed)
            result["longest_step"] = after["longest_frame_us"] / 1e6 * speed
            result["inferred"] = True
        return result

    def paused_core_shares(self, seconds):
        """The processor time of the paused program and of its X server, in % of one core."""
        self.click(PAUSE_BUTTON)
        time.sleep(SETTLE_SECONDS)
        program, server, start = cpu_ticks(self.process.pid), cpu_ticks(self.screen.server.pid), time.monotonic()
        frames = self.counts()["frames"]
        time.sleep(seconds)
        elapsed = time.monotonic() - start
        frames = (self.counts()["frames"] - frames) / elapsed
        program = (cpu_ticks(self.process.pid) - program) / CLOCK_TICKS / elapsed * 100
        server = (cpu_ticks(self.screen.server.pid) - server) / CLOCK_TICKS / elapsed * 100
        return program, server, frames

    def stop(self):
        if self.process and self.process.poll() is None:
            self.screen.xdotool("key", "Escape", check=False)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process:
            harness.close_streams(self.process, self.terminal)
        elif self.terminal is not None:
            os.close(self.terminal)
        self.terminal = None
        self.screen.stop()


def with_program(program, counter_library, ladybugs, action, food=None):
    """What `action` returns for the program started from a fresh copy of its folder with
    `ladybugs` (a generated population unless the start's 20) and, where it takes --food, `food`."""
    folder = tempfile.mkdtemp(prefix="vivarium-window-")
    run = None
    try:
        arguments = list(program.options)
        if ladybugs != START_LADYBUGS:
            population_file(os.path.join(folder, POPULATION_FILE), ladybugs, seed=ladybugs)
            if program.command_line:
                arguments.append(POPULATION_FILE)
        if food is not None and program.command_line:
            arguments += ["--food", str(food)]
        run = Run(program.path, counter_library, folder, arguments)
        if ladybugs != START_LADYBUGS and not program.command_line:
            run.load(POPULATION_FILE)
        return action(run)
    finally:
        if run:
            run.stop()
        shutil.rmtree(folder, True)


def loop_figures(run, ladybugs, seconds):
    """The rows of the running program with `ladybugs`, at 1x and 16x."""
    rows = [(ladybugs, 1, run.measure(seconds, 1))]
    run.screen.xdotool("key", "--delay", 50, "space", "space", "space", "space")
    rows.append((ladybugs, 16, run.measure(seconds, 16)))
    for _, _, row in rows:
        if "ladybugs" in row and row["ladybugs"] != ladybugs:
            raise AssertionError("%d ladybugs after loading %d" % (row["ladybugs"], ladybugs))
    return rows


def table_header():
    return ["| program | ladybugs | speed | turns / s | draw calls / frame (most) | longest world step (s) "
            "| world s / real s | its share of a core |", "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"]


def table_rows(label, rows):
    lines = []
    for ladybugs, speed, r in rows:
        mark = " *" if r["inferred"] else ""
        lines.append("| %s | %d | %dx | %.0f | %.1f (%d) | %.3f%s | %.2f%s | %.0f %% |" % (
            label, ladybugs, speed, r["turns_per_second"], r["draw_calls"], r["most_draw_calls"],
            r["longest_step"], mark, r["world_rate"], mark, r["core_share"]))
    return lines


def world_rate(rows, ladybugs, speed=16):
    return next((r["world_rate"] for n, s, r in rows if n == ladybugs and s == speed), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "vivarium"))
    parser.add_argument("--one-thread", action="store_true",
                        help="also measure --program started with --threads 1 (loop only)")
    parser.add_argument("--baseline", help="a second program to measure the same way, for comparison")
    parser.add_argument("--other", action="append", default=[], metavar="LABEL=PROGRAM",
                        help="a further program to measure the same way, under its label")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--ladybugs", default="20,200,1000,3000")
    args = parser.parse_args()
    others = [tuple(o.split("=", 1)) for o in args.other]
    if any(len(o) != 2 for o in others):
        sys.exit("window.py: --other takes LABEL=PROGRAM")
    for program in [args.program, args.baseline] + [path for _, path in others]:
        if program and not os.access(program, os.X_OK):
            sys.exit("window.py: no program at %s (build the project first)" % program)
    missing = [tool for tool in ("Xvfb", "xdotool", "cc") if not shutil.which(tool)]
    if missing:
        sys.exit("window.py: missing " + ", ".join(missing))
    ladybug_counts = [int(n) for n in args.ladybugs.split(",") if n]
    # Other work on the machine takes processor time from the program and its X server.
    load_at_start = os.getloadavg()[0]
    # The baseline's copies take their pictures, font and help page from --program's folder.
    helper_folder = tempfile.mkdtemp(prefix="vivarium-window-tools-")
    try:
        counter_library = build_counter(helper_folder)
        this = Program("this build", args.program)
        measured = [this]
        one_thread = None
        if args.one_thread:
            one_thread = Program("this build, 1 thread", args.program, ["--threads", "1"])
            if not one_thread.command_line:
                sys.exit("window.py: --one-thread needs a --program that takes --threads")
            measured.append(one_thread)
        if args.baseline:
            baseline = os.path.join(helper_folder, "baseline")
            os.mkdir(baseline)
            harness.copy_program(args.program, baseline)
            shutil.copy2(args.baseline, os.path.join(baseline, "vivarium"))
            measured.append(Program("baseline", os.path.join(baseline, "vivarium")))
        measured += [Program(label, path) for label, path in others]
        # The programs take turns, so that all meet much the same load from other work.
        rows = {program.label: [] for program in measured}
        for ladybugs in ladybug_counts:
            for program in measured:
                rows[program.label] += with_program(program, counter_library, ladybugs,
                                                    lambda run: loop_figures(run, ladybugs, args.seconds))
                print("  %s: %d ladybugs measured" % (program.label, ladybugs), file=sys.stderr)
        # One thread or all: the world stands still while paused.
        resting = [program for program in measured if program is not one_thread]
        paused = {program.label: [] for program in resting}
        for ladybugs in PAUSED_LADYBUGS:
            for program in resting:
                food = PAUSED_FOOD.get(ladybugs)
                shares = with_program(program, counter_library, ladybugs,
                                      lambda run: run.paused_core_shares(args.seconds), food=food)
                paused[program.label].append((ladybugs, food if food and program.command_line else 5, shares))
                print("  %s: paused with %d ladybugs measured" % (program.label, ladybugs), file=sys.stderr)
    finally:
        shutil.rmtree(helper_folder, True)

    lines = ["Load average of the machine at the start and the end: %.1f, %.1f" % (load_at_start, os.getloadavg()[0]),
             ""] + table_header()
    for program in measured:
        lines += table_rows(program.label, rows[program.label])
    lines.append("")
    lines.append("| program | ladybugs | food | paused: frames / s | the program's share of a core | its X server's |")
    lines.append("| --- | ---: | ---: | ---: | ---: | ---: |")
    for program in resting:
        for ladybugs, food, (share, server, frames) in paused[program.label]:
            lines.append("| %s | %d | %d | %.1f | %.1f %% | %.1f %% |" % (program.label, ladybugs, food, frames,
                                                                         share, server))
    if any(r["inferred"] for program in measured for _, _, r in rows[program.label]):
        lines.append("")
        lines.append("\\* inferred: the program steps the world by a turn's whole real time times the speed.")
    ratios = []
    for ladybugs in ladybug_counts:
        ours = world_rate(rows[this.label], ladybugs)
        for program in measured[1:]:
            theirs = world_rate(rows[program.label], ladybugs)
            if ours and theirs:
                ratios.append("| %s | %d | %.2f |" % (program.label, ladybugs, ours / theirs))
    if ratios:
        lines += ["", "| world s / real s at 16x of this build against | ladybugs | ratio |", "| --- | ---: | ---: |"]
        lines += ratios
    print("\n".join(lines))

    failures = []
    for ladybugs, speed, r in rows[this.label]:
        if ladybugs == 3000 and speed == 16:
            if r["longest_step"] > TARGET_LONGEST_STEP + 1e-6:
                failures.append("a world step of %.3f s at 16x with 3,000 ladybugs" % r["longest_step"])
            if r["world_rate"] < TARGET_WORLD_RATE:
                failures.append("%.2f world s per real s at 16x with 3,000 ladybugs" % r["world_rate"])
        if ladybugs == 3000 and r["draw_calls"] > TARGET_DRAW_CALLS:
            failures.append("%.1f draw calls per frame with 3,000 ladybugs" % r["draw_calls"])
    if one_thread and 3000 in ladybug_counts:
        gain = world_rate(rows[this.label], 3000) / world_rate(rows[one_thread.label], 3000)
        if gain < TARGET_THREADS_GAIN:
            failures.append("every core gives %.2f times one thread's world s per real s at 16x with 3,000 "
                            "ladybugs" % gain)
    for ladybugs, _, (share, _, _) in paused[this.label]:
        if share > TARGET_PAUSED_CORE[ladybugs]:
            failures.append("a paused program with %d ladybugs uses %.1f %% of a core" % (ladybugs, share))
    for failure in failures:
        print("target missed: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
