#!/usr/bin/env python3
"""Measures the real program's main loop on a 1920 x 1080 virtual screen and prints the table.

  bench/window.py [--program build/vivarium] [--baseline PROGRAM] [--seconds 10]
                  [--ladybugs 20,200,1000,3000]

For each number of ladybugs the program is started on a screen of its own (Xvfb, software
rendering), a generated population file of that many ladybugs is loaded through the load button
and the console, as a person would, and the loop is measured for --seconds at 1x and then at 16x
(Space four times): turns per second, draw calls per frame, the longest world step and the world
seconds that pass per real second. Last, the processor time of a paused program (the start's 20
ladybugs, and 3,000 loaded) and of its X server.

Draw calls and frames are counted by bench/gl_calls.c, built here with the C compiler and
preloaded into the program. The world's figures come from the program itself, which writes them
when VIVARIUM_FRAME_STATS names a file. A program without those figures (--baseline: a build
from before they existed) steps the world by all the real time of a turn times the speed, so
its world seconds per real second are the speed and its longest world step is its longest time
between two frames times the speed, which is what the table then shows.

Targets (exit status 1 when one does not hold for --program): with 3,000 ladybugs at 16x no world
step longer than 0.1 s and at least 12 world seconds per real second; at most 40 draw calls per
frame with 3,000 ladybugs; a paused program at most 2 % of a processor core with 20 ladybugs
and at most 5 % with 3,000.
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
import run_program  # noqa: E402  (the e2e tests' virtual screen, console reader and program copy)

WIDTH, HEIGHT = 1920, 1080
# Centres of the right column's buttons, 70 x 70 pictures, on a 1920 x 1080 screen.
LOAD_BUTTON = (WIDTH - 35, HEIGHT - 70 - 70 + 35)
PAUSE_BUTTON = (WIDTH - 35, HEIGHT - 70 + 35)
GENES = 65
SETTLE_SECONDS = 3.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The counters of bench/gl_calls.c, in their order in its file.
COUNTERS = ("draw_calls", "frames", "most_draw_calls", "longest_frame_us", "frame_draw_calls")

TARGET_LONGEST_STEP = 0.1
TARGET_WORLD_RATE = 12.0
TARGET_DRAW_CALLS = 40
# A paused program's share of a core, in %, by its ladybugs.
TARGET_PAUSED_CORE = {20: 2.0, 3000: 5.0}
PAUSED_LADYBUGS = sorted(TARGET_PAUSED_CORE)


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


class Run:
    """One program started from a copy of its folder on a 1920 x 1080 virtual screen, with the
    draw-call counter preloaded and its own figures asked for."""

    def __init__(self, program, counter_library, folder):
        run_program.WIDTH, run_program.HEIGHT = WIDTH, HEIGHT
        self.screen = run_program.VirtualScreen()
        self.folder = folder
        run_program.copy_program(program, folder)
        self.counts_path = os.path.join(folder, "gl_calls.bin")
        self.figures_path = os.path.join(folder, "frame_figures.txt")
        env = dict(self.screen.env, LD_PRELOAD=counter_library, VIVARIUM_GL_CALLS=self.counts_path,
                   VIVARIUM_FRAME_STATS=self.figures_path)
        self.process = subprocess.Popen([os.path.join(folder, "vivarium")], cwd=folder, env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        start_new_session=True)
        self.out = run_program.Reader(self.process.stdout)
        self.err = run_program.Reader(self.process.stderr)
        run_program.wait_until(self.screen.find_window, "the program's window")
        run_program.wait_until(lambda: self.counts()["frames"] > 10, "the first frames")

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
        printed, complained = len(self.out.text()), len(self.err.text())
        self.click(LOAD_BUTTON)
        run_program.wait_until(lambda: self.out.text()[printed:].endswith(run_program.LOAD_PROMPT),
                               "the load prompt")
        self.process.stdin.write((name + "\n").encode())
        self.process.stdin.flush()
        run_program.wait_until(lambda: self.screen.find_window(visible_only=True), "the window after loading")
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
        if self.process.poll() is None:
            self.screen.xdotool("key", "Escape", check=False)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for pipe in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                pipe.close()
            except OSError:
                pass
        self.screen.stop()


def with_program(program, counter_library, action):
    """What `action` returns for the program started from a fresh copy of its folder."""
    folder = tempfile.mkdtemp(prefix="vivarium-window-")
    run = None
    try:
        run = Run(program, counter_library, folder)
        return action(run)
    finally:
        if run:
            run.stop()
        shutil.rmtree(folder, True)


def loop_figures(run, ladybugs, seconds):
    """The rows of a population of `ladybugs` loaded into the running program, at 1x and 16x."""
    population_file(os.path.join(run.folder, "population.txt"), ladybugs, seed=ladybugs)
    run.load("population.txt")
    rows = [(ladybugs, 1, run.measure(seconds, 1))]
    run.screen.xdotool("key", "--delay", 50, "space", "space", "space", "space")
    rows.append((ladybugs, 16, run.measure(seconds, 16)))
    for _, _, row in rows:
        if "ladybugs" in row and row["ladybugs"] != ladybugs:
            raise AssertionError("%d ladybugs after loading %d" % (row["ladybugs"], ladybugs))
    return rows


def paused_figures(run, ladybugs, seconds):
    """The paused program's figures with `ladybugs` (the start's 20, or a loaded population)."""
    if ladybugs != 20:
        population_file(os.path.join(run.folder, "population.txt"), ladybugs, seed=ladybugs)
        run.load("population.txt")
    return run.paused_core_shares(seconds)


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "vivarium"))
    parser.add_argument("--baseline", help="a second program to measure the same way, for comparison")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--ladybugs", default="20,200,1000,3000")
    args = parser.parse_args()
    for program in filter(None, (args.program, args.baseline)):
        if not os.access(program, os.X_OK):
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
        measured = [("this build", args.program)]
        if args.baseline:
            baseline = os.path.join(helper_folder, "baseline")
            os.mkdir(baseline)
            run_program.copy_program(args.program, baseline)
            shutil.copy2(args.baseline, os.path.join(baseline, "vivarium"))
            measured.append(("baseline", os.path.join(baseline, "vivarium")))
        # The programs take turns, so that both meet much the same load from other work.
        rows = {label: [] for label, _ in measured}
        for ladybugs in ladybug_counts:
            for label, program in measured:
                rows[label] += with_program(program, counter_library,
                                            lambda run: loop_figures(run, ladybugs, args.seconds))
                print("  %s: %d ladybugs measured" % (label, ladybugs), file=sys.stderr)
        paused = {label: [(ladybugs, with_program(program, counter_library,
                                                  lambda run: paused_figures(run, ladybugs, args.seconds)))
                          for ladybugs in PAUSED_LADYBUGS]
                  for label, program in measured}
        results = [(label, (rows[label], paused[label])) for label, _ in measured]
    finally:
        shutil.rmtree(helper_folder, True)

    lines = ["Load average of the machine at the start and the end: %.1f, %.1f" % (load_at_start, os.getloadavg()[0]),
             ""] + table_header()
    for label, (rows, _) in results:
        lines += table_rows(label, rows)
    lines.append("")
    lines.append("| program | ladybugs | paused: frames / s | the program's share of a core | its X server's |")
    lines.append("| --- | ---: | ---: | ---: | ---: |")
    for label, (_, paused_rows) in results:
        for ladybugs, (program, server, frames) in paused_rows:
            lines.append("| %s | %d | %.1f | %.1f %% | %.1f %% |" % (label, ladybugs, frames, program, server))
    if any(r["inferred"] for _, (rows, _) in results for _, _, r in rows):
        lines.append("")
        lines.append("\\* inferred: the program steps the world by a turn's whole real time times the speed.")
    print("\n".join(lines))

    rows, paused_rows = results[0][1]
    failures = []
    for ladybugs, speed, r in rows:
        if ladybugs == 3000 and speed == 16:
            if r["longest_step"] > TARGET_LONGEST_STEP + 1e-6:
                failures.append("a world step of %.3f s at 16x with 3,000 ladybugs" % r["longest_step"])
            if r["world_rate"] < TARGET_WORLD_RATE:
                failures.append("%.2f world s per real s at 16x with 3,000 ladybugs" % r["world_rate"])
        if ladybugs == 3000 and r["draw_calls"] > TARGET_DRAW_CALLS:
            failures.append("%.1f draw calls per frame with 3,000 ladybugs" % r["draw_calls"])
    for ladybugs, (paused, _, _) in paused_rows:
        if paused > TARGET_PAUSED_CORE[ladybugs]:
            failures.append("a paused program with %d ladybugs uses %.1f %% of a core" % (ladybugs, paused))
    for failure in failures:
        print("target missed: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
