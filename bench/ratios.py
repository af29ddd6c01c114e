#!/usr/bin/env python3
"""Runs the benchmarks and prints the ratios of the performance targets.

  bench/ratios.py [--bench build/vivarium_bench] [--repetitions 5] [--vs OLD/vivarium_bench]

Each benchmark runs several times, interleaved with the others, and its least CPU time counts:
on a shared machine the least is the one that other work disturbed least. With --vs, the
ladybug update in a generation of the default world is also timed in an older build, the two
builds in turns, and the speed-up over it is judged. The exit status is 1 when a target does not
hold.
"""

import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
CROWDS = {
    200: "WorldStep/ladybugs:200/food:50/hazards:5/width:1920/height:1080",
    2000: "WorldStep/ladybugs:2000/food:500/hazards:50/width:1920/height:1080",
    20000: "WorldStep/ladybugs:20000/food:5000/hazards:200/width:19200/height:10800",
}


def measure(bench, repetitions, benchmark_filter="."):
    """The least CPU time in ns of each benchmark (the generation's per ladybug update in it)."""
    output = subprocess.run(
        [bench, "--benchmark_format=json", f"--benchmark_filter={benchmark_filter}",
         f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true"],
        check=True, stdout=subprocess.PIPE, text=True).stdout
    least = {}
    for run in json.loads(output)["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        if "error_message" in run:
            sys.exit(f"ratios.py: {run['run_name']}: {run['error_message']}")
        ns = run["cpu_time"] * NANOSECONDS[run["time_unit"]]
        # A generation is measured per ladybug update in it: repetitions may average over
        # different generations.
        if run["run_name"] == "Generation":
            ns /= run["moves"]
        least[run["run_name"]] = min(ns, least.get(run["run_name"], ns))
    return least


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(ROOT, "build", "vivarium_bench"))
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--vs", help="the benchmark program of an older build, for the speed-up of the update")
    parser.add_argument("--rounds", type=int, default=3, help="turns of the two builds with --vs")
    args = parser.parse_args()
    if not os.access(args.bench, os.X_OK):
        sys.exit(f"ratios.py: no benchmark program at {args.bench} (build the project first, or give --bench)")

    least = measure(args.bench, args.repetitions)
    older = None
    if args.vs:
        for _ in range(args.rounds):
            old = measure(args.vs, args.repetitions, "Generation")["Generation"]
            older = old if older is None else min(older, old)
            new = measure(args.bench, args.repetitions, "Generation")["Generation"]
            least["Generation"] = min(new, least["Generation"])
    network = least["NetworkEvaluation"]
    update = least["LadybugUpdate"]
    per_ladybug = {n: least[name] / n for n, name in CROWDS.items()}
    per_move = least["Generation"]

    print(f"network evaluation               {network:8.1f} ns")
    print(f"ladybug update                   {update:8.1f} ns")
    for n, ns in per_ladybug.items():
        print(f"world step, {n:>6} ladybugs      {ns:8.1f} ns per ladybug")
    print(f"generation of the default world  {per_move:8.1f} ns per ladybug update in it")
    print()

    ratios = [
        ("step per ladybug, 2,000 / 200", per_ladybug[2000] / per_ladybug[200], 2.0),
        ("step per ladybug, 20,000 / 200", per_ladybug[20000] / per_ladybug[200], 3.0),
        ("generation / its ladybug updates", per_move / update, 1.3),
    ]
    failed = False
    for what, ratio, target in ratios:
        holds = ratio <= target
        failed = failed or not holds
        print(f"{what:38} {ratio:5.2f}   target at most {target:.1f}   {'holds' if holds else 'FAILS'}")
    if older is None:
        print("speed-up of the update over an older build: give --vs OLD/vivarium_bench")
    else:
        speedup = older / per_move
        holds = speedup >= 1.5
        failed = failed or not holds
        print(f"{'update in a generation, older / this':38} {speedup:5.2f}   target at least 1.5   "
              f"{'holds' if holds else 'FAILS'}   ({older:.1f} ns against {per_move:.1f} ns)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
