#!/usr/bin/env python3
"""Runs evolved settings against the hand-written frontier and sums them up.

Every setting runs vivarium-lab once per seed and hazard count and writes one CSV per run into
build/frontier-runs/hazards-H/SETTING/seed-N.csv (runs already on disk are not run again); the
summary gives, over the seeds, the mean and standard error of each run's pursuit and exposure over
its last 50 generations. `vivarium-lab --frontier F.svg --evolved build/frontier-runs/hazards-5/*`
draws the folders on the frontier.

    python3 bench/frontier.py run --seeds 1-10 --generations 500 --hazards 0,5 best s200 best-tn3
    python3 bench/frontier.py summary --hazards 5 best s200 best-tn3
    python3 bench/frontier.py list

A setting is a dash-separated list of tokens, each some lab options (see TOKENS below): best-s200-tn3
is --preset best --hazard-sense 200 --tournament 3.
"""

import argparse
import concurrent.futures
import csv
import math
import os
import subprocess
import sys

from hazard_rules import TOKENS as HAZARD_TOKENS, mean_se, seed_list

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Token prefix, option, whether the option takes the token's number: the hazard rules' tokens,
# the presets and the search rules. The longest prefix that reads wins.
TOKENS = HAZARD_TOKENS + [
    ("best", "--preset best", False),
    ("design", "--preset design", False),
    ("sg", "--mutation-sigma", True),
    ("tn", "--tournament", True),
    ("pl", "--placements", True),
    ("m", "--mutation", True),
    ("e", "--elitism", True),
]


def setting_args(name):
    args = []
    for token in name.split("-"):
        best = None
        for prefix, option, takes_value in TOKENS:
            value = token[len(prefix):]
            if token.startswith(prefix) and (value if takes_value else not value):
                if takes_value:
                    try:
                        float(value)
                    except ValueError:
                        continue
                if best is None or len(prefix) > len(best[0]):
                    best = (prefix, option.split() + ([value] if takes_value else []))
        if best is None:
            sys.exit(f"frontier.py: unknown token '{token}' in '{name}'")
        args += best[1]
    return args


def run_one(lab, path, args):
    partial = path + ".part"
    command = ["nice", "-n", "10", lab] + [str(a) for a in args] + ["--threads", "1", "--csv", partial]
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {result.stderr.strip()}")
    os.replace(partial, path)


def folder_of(out, hazards, setting, generations):
    return os.path.join(out, f"hazards-{hazards}-g{generations}", setting)


def read_late(path, window):
    rows = []
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            rows.append(row)
    late = rows[-window:]

    def mean(column):
        values = [float(r[column]) for r in late if r[column] != ""]
        return sum(values) / len(values) if values else float("nan")

    return mean("pursuit_efficiency"), mean("hazard_exposure")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["run", "summary", "list"])
    parser.add_argument("settings", nargs="*")
    parser.add_argument("--lab", default=os.path.join(ROOT, "build", "vivarium-lab"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "frontier-runs"))
    parser.add_argument("--seeds", default="1-10")
    parser.add_argument("--generations", type=int, default=1000)
    parser.add_argument("--hazards", default="0,5")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--window", type=int, default=50)
    a = parser.parse_intermixed_args()
    if a.command == "list":
        for prefix, option, takes in TOKENS:
            print(f"{prefix}{'N' if takes else ''}: {option}{' N' if takes else ''}")
        return
    seeds = seed_list(a.seeds)
    hazards = [int(h) for h in a.hazards.split(",")]
    if a.command == "run":
        jobs = []
        for setting in a.settings:
            for h in hazards:
                folder = folder_of(a.out, h, setting, a.generations)
                os.makedirs(folder, exist_ok=True)
                for seed in seeds:
                    path = os.path.join(folder, f"seed-{seed}.csv")
                    if not os.path.exists(path):
                        jobs.append((path, ["--seed", seed, "--generations", a.generations, "--hazards", h]
                                     + setting_args(setting)))
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            for done in pool.map(lambda job: run_one(a.lab, *job), jobs):
                pass
    print(f"| setting | hazards | runs | pursuit, last {a.window} | exposure, last {a.window} |")
    print("|---|---:|---:|---:|---:|")
    for setting in a.settings:
        for h in hazards:
            folder = folder_of(a.out, h, setting, a.generations)
            files = [os.path.join(folder, f"seed-{s}.csv") for s in seeds]
            files = [f for f in files if os.path.exists(f)]
            if not files:
                continue
            late = [read_late(f, a.window) for f in files]
            p = mean_se([x[0] for x in late])
            e = mean_se([x[1] for x in late])
            print(f"| {setting} | {h} | {len(files)} | {p[0]:.3f} ± {p[1]:.3f} | {e[0]:.4f} ± {e[1]:.4f} |")


if __name__ == "__main__":
    main()
