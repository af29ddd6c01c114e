#!/usr/bin/env python3
"""Measures the window at the speed max against the lab and prints the figures.

  bench/max_speed.py [--program build/vivarium] [--lab build/vivarium-lab] [--seconds 20]
                     [--settle 3] [--seed 1]

The program runs the default world (5 food items, 20 ladybugs, no hazard) with `--speed max
--seed S --csv FILE` on a 1920 x 1080 virtual screen of its own (Xvfb, software rendering), which
the lab's default field matches. Its CSV gets a row as each generation ends: after --settle
seconds the rows are counted for --seconds, which gives the window's generations per second over
generations n0 to n1.

The window at max runs the lab's steps (1/60 s each, the same seed): its generation k is the lab's
generation k to the bit, and later generations are shorter as the ladybugs learn. So the lab is
timed over the same generations: `vivarium-lab --seed S --generations n0`, then `--generations
n1`, and the difference of the two times is its time for generations n0 to n1. The lab runs after
the window, on the same machine, one run each.

Target (exit status 1 when it does not hold): the window at max runs at least 0.7 times the lab's
generations per second.
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import harness  # noqa: E402  (the end-to-end tests' virtual screen and program copy)

WIDTH, HEIGHT = 1920, 1080
TARGET_RATIO = 0.7
# How often the window's CSV is looked at: the time of a count is known to within this.
POLL_SECONDS = 0.02


def csv_rows(path):
    """Generations ended so far: the rows of the CSV after its header."""
    try:
        with open(path) as f:
            return max(0, sum(1 for _ in f) - 1)
    except FileNotFoundError:
        return 0


def wait_for_row_change(path, rows):
    """Polls the CSV until its count of rows is no longer `rows`; the count and when it changed."""
    while True:
        now = csv_rows(path)
        if now != rows:
            return now, time.monotonic()
        time.sleep(POLL_SECONDS)


def processor_seconds(pid):
    """The processor time of the process `pid` so far, all its threads, user and system."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def window_rate(program, seconds, settle, seed):
    """Runs the program at max; (n0, n1, real seconds between them, processor seconds)."""
    screen = harness.VirtualScreen(width=WIDTH, height=HEIGHT)
    try:
        with tempfile.TemporaryDirectory(prefix="vivarium-max-") as folder:
            harness.copy_program(program, folder)
            home = os.path.join(folder, "home")
            os.makedirs(home)
            env = dict(harness.started_before(screen.env, home), HOME=home)
            csv = os.path.join(folder, "run.csv")
            running = harness.RunningProgram(folder, screen, cwd=folder, env=env, console=False,
                                             arguments=["--speed", "max", "--seed", str(seed), "--csv", csv])
            try:
                time.sleep(settle)
                # Counted from a generation's end to another's, so that no part generation counts.
                n0, t0 = wait_for_row_change(csv, csv_rows(csv))
                c0 = processor_seconds(running.process.pid)
                time.sleep(seconds)
                n1, t1 = wait_for_row_change(csv, csv_rows(csv))
                c1 = processor_seconds(running.process.pid)
                if not running.running():
                    raise SystemExit("the program ended: " + running.err.text())
            finally:
                running.stop()
            return n0, n1, t1 - t0, c1 - c0
    finally:
        screen.stop()


def lab_seconds(lab, seed, generations):
    """Real and processor seconds of `vivarium-lab --seed S --generations N`."""
    began = time.monotonic()
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    # In a session of its own, as the window program runs: the scheduler shares the processors
    # between sessions, and both get the same share of a loaded machine.
    subprocess.run([lab, "--seed", str(seed), "--generations", str(generations)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    now = resource.getrusage(resource.RUSAGE_CHILDREN)
    return time.monotonic() - began, now.ru_utime + now.ru_stime - used.ru_utime - used.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "vivarium"))
    parser.add_argument("--lab", default=None, help="default: vivarium-lab beside --program")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--settle", type=float, default=3.0)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    lab = args.lab or os.path.join(os.path.dirname(os.path.abspath(args.program)), "vivarium-lab")

    n0, n1, window_time, window_cpu = window_rate(args.program, args.seconds, args.settle, args.seed)
    (to_n1, to_n1_cpu), (to_n0, to_n0_cpu) = lab_seconds(lab, args.seed, n1), lab_seconds(lab, args.seed, n0)
    lab_time, lab_cpu = to_n1 - to_n0, to_n1_cpu - to_n0_cpu
    generations = n1 - n0

    def rate(seconds):
        return generations / seconds if seconds > 0 else float("inf")

    ratio = rate(window_time) / rate(lab_time)
    print("generations %d to %d (seed %d, default world, 1920 x 1080)" % (n0, n1, args.seed))
    print("%-22s %9s %15s %17s %19s" % ("", "seconds", "generations/s", "processor s", "generations/proc s"))
    for name, seconds, cpu in (("vivarium --speed max", window_time, window_cpu), ("vivarium-lab", lab_time, lab_cpu)):
        print("%-22s %9.2f %15.1f %17.2f %19.1f" % (name, seconds, rate(seconds), cpu, rate(cpu)))
    # Real time is the target's; the processor time shows what a loaded machine's share hid.
    print("ratio window / lab: %.2f real, %.2f by processor time (target >= %.1f real)"
          % (ratio, rate(window_cpu) / rate(lab_cpu), TARGET_RATIO))
    return 0 if ratio >= TARGET_RATIO else 1


if __name__ == "__main__":
    sys.exit(main())
