#!/usr/bin/env python3
"""Measures how far the lab's hazard rules teach the ladybugs to keep clear of hazards.

Every setting runs vivarium-lab once per seed with 5 hazards and writes one CSV per run; the
summary gives, over the seeds, the mean and standard error of each run's hazard exposure over
generations 0-49 and 250-299, their ratio, and the pursuit efficiency over 250-299.

    python3 bench/hazard_rules.py run --seeds 1-30 design/none linear/none linear/s200-fe
    python3 bench/hazard_rules.py summary build/hazard-runs/linear/*
    python3 bench/hazard_rules.py transfer --seeds 1-30 --test-seeds 1001-1030 linear/s200-fe
    python3 bench/hazard_rules.py list

A setting is RECEPTORS/RULES: RECEPTORS is design (the program's receptors and rates 0.05/0.2)
or linear (linear receptors, 0.005/0.8); RULES is a list of option tokens (see TOKENS below). Runs already on disk
are not run again, so a summary can be asked for as often as needed.
"""

import argparse
import csv
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

RECEPTORS = {
    "design": [],
    "linear": ["--receptors", "linear", "--mutation", "0.005", "--elitism", "0.8"],
}

# A rules name is a dash-separated list of tokens, each one lab option; "none" is the program's
# rules. For example s200-fe-p0.1 is --hazard-sense 200 --fitness-floor end --hazard-place 0.1.
TOKENS = [
    ("close", "--hazard-closeness", False),
    ("fe", "--fitness-floor end", False),
    ("nf", "--hazard-before-food", False),
    ("ap", "--hazard-approach", True),
    ("ar", "--hazard-away-range", True),
    ("a", "--hazard-away", True),
    ("s", "--hazard-sense", True),
    ("p", "--hazard-place", True),
    ("q", "--hazard-penalty-reach", True),
    ("t", "--hazard-time", True),
]


def rules_args(name):
    if name == "none":
        return []
    args = []
    for token in name.split("-"):
        for prefix, option, takes_value in TOKENS:
            value = token[len(prefix):]
            if token.startswith(prefix) and (value if takes_value else not value):
                if takes_value:
                    float(value)
                args += option.split() + ([value] if takes_value else [])
                break
        else:
            raise ValueError(token)
    return args


GENERATIONS = 300
HAZARDS = 5
EARLY = range(0, 50)
LATE = range(250, 300)


def seed_list(text):
    seeds = []
    for item in text.split(","):
        first, _, last = item.partition("-")
        seeds.extend(range(int(first), int(last or first) + 1))
    return seeds


def setting_args(setting):
    receptors, _, rules = setting.partition("/")
    try:
        return RECEPTORS[receptors] + rules_args(rules)
    except (KeyError, ValueError):
        sys.exit(f"hazard_rules.py: unknown setting '{setting}' (see 'list')")


def lab_run(lab, args, log):
    command = ["nice", "-n", "10", lab] + [str(a) for a in args]
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit(f"hazard_rules.py: {' '.join(command)} failed: {result.stderr.strip()}")
    if log:
        print(" ".join(command[3:]), file=sys.stderr)


def run_setting(lab, out, setting, seeds, log):
    folder = os.path.join(out, setting)
    os.makedirs(folder, exist_ok=True)
    files = []
    for seed in seeds:
        path = os.path.join(folder, f"seed-{seed}.csv")
        if not os.path.exists(path):
            partial = path + ".part"
            lab_run(lab, ["--seed", seed, "--generations", GENERATIONS, "--hazards", HAZARDS, "--csv", partial]
                    + setting_args(setting), log)
            os.replace(partial, path)
        files.append(path)
    return files


def read_run(path):
    """generation -> (pursuit, exposure); generations in which nobody moved are left out."""
    rows = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if row["pursuit_efficiency"] == "":
                continue
            rows[int(row["generation"])] = (float(row["pursuit_efficiency"]), float(row["hazard_exposure"]))
    return rows


def first_generations(rows, count):
    """The first `count` generations of a run, wherever its counter started (a loaded population
    goes on from its own generation)."""
    start = min(rows) if rows else 0
    return range(start, start + count)


def window_mean(rows, generations, column):
    values = [rows[g][column] for g in generations if g in rows]
    return sum(values) / len(values) if values else float("nan")


def mean_se(values):
    n = len(values)
    mean = sum(values) / n
    if n < 2:
        return mean, float("nan")
    variance = sum((v - mean) ** 2 for v in values) / (n - 1)
    return mean, math.sqrt(variance / n)


def ratio_se(a, b):
    """Ratio of the means of paired samples a / b, with its standard error by the delta method."""
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    r = ma / mb
    # The residuals a - r b carry the ratio's spread, the pairing included.
    residual = [x - r * y for x, y in zip(a, b)]
    _, se = mean_se(residual)
    return r, se / mb


def summarise(files):
    runs = [read_run(p) for p in files]
    early = [window_mean(r, EARLY, 1) for r in runs]
    late = [window_mean(r, LATE, 1) for r in runs]
    pursuit = [window_mean(r, LATE, 0) for r in runs]
    pursuit_early = [window_mean(r, EARLY, 0) for r in runs]
    return {
        "runs": len(runs),
        "exposure_early": mean_se(early),
        "exposure_late": mean_se(late),
        "ratio": ratio_se(late, early),
        "pursuit_early": mean_se(pursuit_early),
        "pursuit_late": mean_se(pursuit),
    }


def pm(pair, digits=3):
    return f"{pair[0]:.{digits}f} ± {pair[1]:.{digits}f}"


def print_table(rows):
    print("| setting | runs | exposure 0-49 | exposure 250-299 | ratio | pursuit 0-49 | pursuit 250-299 |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for name, s in rows:
        print(f"| {name} | {s['runs']} | {pm(s['exposure_early'])} | {pm(s['exposure_late'])} | "
              f"{pm(s['ratio'], 2)} | {pm(s['pursuit_early'])} | {pm(s['pursuit_late'])} |")


def transfer(lab, out, setting, train_seeds, test_seeds, test_generations, log):
    """Trains with and without hazards, then runs each population unchanged (no children, so no
    mutation) in the 5-hazard world on fresh seeds; random genes are the baseline."""
    receptors, _, rules = setting.partition("/")
    args = setting_args(setting)
    # Elitism 0.99 keeps all 20 (19.8 rounded up to an even 20): no child is bred, so no gene mutates.
    frozen = RECEPTORS[receptors][:2] + rules_args(rules) + ["--elitism", "0.99"]
    folder = os.path.join(out, "transfer", setting)
    os.makedirs(folder, exist_ok=True)
    exposure = {"hazards": [], "no hazards": [], "random genes": []}
    for train, test in zip(train_seeds, test_seeds):
        for label, hazards in (("hazards", HAZARDS), ("no hazards", 0)):
            tag = "h" if hazards else "z"
            population = os.path.join(folder, f"train-{tag}-{train}.txt")
            if not os.path.exists(population):
                lab_run(lab, ["--seed", train, "--generations", GENERATIONS, "--hazards", hazards, "--save", population]
                        + args, log)
            result = os.path.join(folder, f"test-{tag}-{train}-{test}.csv")
            if not os.path.exists(result):
                lab_run(lab, ["--seed", test, "--generations", test_generations, "--hazards", HAZARDS, "--load", population,
                              "--csv", result] + frozen, log)
            rows = read_run(result)
            exposure[label].append(window_mean(rows, first_generations(rows, test_generations), 1))
        result = os.path.join(folder, f"test-r-{test}.csv")
        if not os.path.exists(result):
            lab_run(lab, ["--seed", test, "--generations", test_generations, "--hazards", HAZARDS, "--csv", result]
                    + frozen, log)
        rows = read_run(result)
        exposure["random genes"].append(window_mean(rows, first_generations(rows, test_generations), 1))
    print(f"transfer control of {setting}: {len(train_seeds)} populations each, "
          f"tested unchanged for {test_generations} generations in the 5-hazard world")
    for label, values in exposure.items():
        print(f"  exposure, trained with {label}: {pm(mean_se(values))}" if label != "random genes"
              else f"  exposure, random genes: {pm(mean_se(values))}")
    r, se = ratio_se(exposure["hazards"], exposure["no hazards"])
    print(f"  ratio hazard-trained / hazard-free-trained: {r:.2f} ± {se:.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lab", default=os.path.join(ROOT, "build", "vivarium-lab"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "hazard-runs"))
    parser.add_argument("--seeds", default="1-30")
    parser.add_argument("--test-seeds", default="1001-1030")
    parser.add_argument("--test-generations", type=int, default=10)
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("command", choices=["run", "summary", "transfer", "list"])
    parser.add_argument("items", nargs="*", help="settings, or CSV files for summary")
    options = parser.parse_args()

    if options.command == "list":
        for prefix, option, takes_value in TOKENS:
            print(f"{prefix}{'VALUE' if takes_value else ''}: {option}{' VALUE' if takes_value else ''}")
        return
    if options.command == "summary":
        print_table([("given files", summarise(options.items))])
        return
    seeds = seed_list(options.seeds)
    if options.command == "transfer":
        test_seeds = seed_list(options.test_seeds)
        if len(test_seeds) < len(seeds):
            sys.exit("hazard_rules.py: --test-seeds needs as many seeds as --seeds")
        for setting in options.items:
            transfer(options.lab, options.out, setting, seeds, test_seeds, options.test_generations, not options.quiet)
        return
    rows = []
    for setting in options.items:
        files = run_setting(options.lab, options.out, setting, seeds, not options.quiet)
        rows.append((f"{setting} (seeds {options.seeds})", summarise(files)))
    print_table(rows)


if __name__ == "__main__":
    main()
