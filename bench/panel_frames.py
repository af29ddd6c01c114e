#!/usr/bin/env python3
"""Frame rate with 1,000 ladybugs with the learning panel and the ladybug inspector shown or hidden.

  bench/panel_frames.py [--bench build/vivarium_panel_bench] [--repetitions 10]

Runs the panel benchmark (on a virtual 1920 x 1080 screen of its own when no display is set),
each case several times interleaved with the others, takes each one's least real time per turn,
and prints the frames per second and their ratio to both hidden: for a whole turn of the main
loop (a world step and a frame) and for the frame alone. The exit status is 1 when showing both
keeps less than 80 % of the frame rate.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
SHOWN = {0: "both hidden", 1: "learning panel", 2: "inspector", 3: "both shown"}
TARGET = 0.8


def measure(bench, repetitions):
    """The least real time in ns of each (shown, step) case."""
    command = [bench, "--benchmark_format=json", "--benchmark_filter=MainLoopTurn",
               f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true"]
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("panel_frames.py: no display and no xvfb-run")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"] + command
    output = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout
    least = {}
    for run in json.loads(output)["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        if "error_message" in run:
            sys.exit(f"panel_frames.py: {run['run_name']}: {run['error_message']}")
        fields = dict(part.split(":") for part in run["run_name"].split("/")[1:] if ":" in part)
        case = (int(fields["shown"]), int(fields["step"]))
        ns = run["real_time"] * NANOSECONDS[run["time_unit"]]
        least[case] = min(ns, least.get(case, ns))
    return least


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(ROOT, "build", "vivarium_panel_bench"))
    parser.add_argument("--repetitions", type=int, default=10)
    args = parser.parse_args()
    if not os.access(args.bench, os.X_OK):
        sys.exit(f"panel_frames.py: no benchmark program at {args.bench} (build the project first, or give --bench)")

    least = measure(args.bench, args.repetitions)
    failed = False
    for step, what in ((1, "main-loop turn (step and frame)"), (0, "frame alone")):
        print(what)
        hidden = least[(0, step)]
        for shown, name in SHOWN.items():
            ns = least[(shown, step)]
            print(f"  {name:15} {ns / 1e6:7.2f} ms  {1e9 / ns:6.1f} frames/s  {hidden / ns:5.2f} of both hidden")
        ratio = hidden / least[(3, step)]
        holds = ratio >= TARGET
        failed = failed or not holds
        print(f"  both shown keep {ratio:.2f} of the frame rate   target {TARGET:.2f}   {'holds' if holds else 'FAILS'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
