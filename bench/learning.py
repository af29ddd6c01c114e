#!/usr/bin/env python3
"""Measures how well the ladybugs learn: vivarium-lab over several seeds, without and with hazards.

  bench/learning.py [--lab build/vivarium-lab] [--seeds 10] [--generations 200] [--dt 1/60]
                    [--out DIR] [--plot-seed 1]

For each number of hazards (0 and 5) it runs the default world once per seed and prints the mean
pursuit efficiency and hazard exposure over the first ten and the last ten generations, over all
seeds. The CSV of every run, and the chart of one seed per hazard count, stay in the output folder.
"""

import argparse
import csv
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HAZARDS = (0, 5)
WINDOW = 10


def mean(values):
    values = [v for v in values if not math.isnan(v)]
    return sum(values) / len(values) if values else float("nan")


def figure(row, column):
    return float(row[column]) if row[column] != "" else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lab", default=os.path.join(ROOT, "build", "vivarium-lab"))
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--generations", type=int, default=200)
    parser.add_argument("--dt", default="1/60")
    parser.add_argument("--out", default=None, help="folder for the CSV files and charts (default: a new one)")
    parser.add_argument("--plot-seed", type=int, default=1)
    args = parser.parse_args()
    if not os.access(args.lab, os.X_OK):
        sys.exit(f"learning.py: no vivarium-lab at {args.lab} (build the project first, or give --lab)")
    if args.generations < 2 * WINDOW:
        sys.exit(f"learning.py: --generations must be at least {2 * WINDOW}")
    out = args.out or tempfile.mkdtemp(prefix="vivarium-learning-")
    os.makedirs(out, exist_ok=True)

    first = range(0, WINDOW)
    last = range(args.generations - WINDOW, args.generations)
    print(f"{args.seeds} seeds x {args.generations} generations of the default world, dt {args.dt} s; "
          f"CSV files in {out}")
    print()
    print(f"{'hazards':>7}  {'generations':>11}  {'pursuit efficiency':>18}  {'hazard exposure':>15}")
    for hazards in HAZARDS:
        rows = {"first": [], "last": []}
        for seed in range(1, args.seeds + 1):
            table = os.path.join(out, f"hazards{hazards}-seed{seed}.csv")
            command = [args.lab, "--seed", str(seed), "--generations", str(args.generations),
                       "--hazards", str(hazards), "--dt", args.dt, "--csv", table]
            if seed == args.plot_seed:
                command += ["--plot", os.path.join(out, f"hazards{hazards}-seed{seed}.svg")]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            with open(table, newline="") as f:
                for row in csv.DictReader(f):
                    generation = int(row["generation"])
                    if generation in first:
                        rows["first"].append(row)
                    elif generation in last:
                        rows["last"].append(row)
        for part, generations in (("first", first), ("last", last)):
            pursuit = mean(figure(r, "pursuit_efficiency") for r in rows[part])
            exposure = mean(figure(r, "hazard_exposure") for r in rows[part])
            label = f"{generations.start}-{generations.stop - 1}"
            print(f"{hazards:>7}  {label:>11}  {pursuit:>18.3f}  {exposure:>15.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
