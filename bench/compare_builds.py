#!/usr/bin/env python3
"""Times the same benchmarks in two builds side by side and prints the ratio of each.

  bench/compare_builds.py --old OLD/vivarium_bench --new build/vivarium_bench
                          [--filter REGEX] [--rounds 5] [--repetitions 3]

The two builds run in turns, round after round, so that both meet the same disturbances of a
shared machine; each benchmark's least CPU time over all rounds counts. The Generation benchmark
is taken per ladybug update in it. A ratio below 1 means the new build is faster.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ratios import measure  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--old", required=True, help="the benchmark program of the build to compare with")
    parser.add_argument("--new", required=True, help="the benchmark program of the build under test")
    parser.add_argument("--filter", default=".", help="the benchmarks to time (a regular expression)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args()

    least = {"old": {}, "new": {}}
    for _ in range(args.rounds):
        for side in ("old", "new"):
            for name, ns in measure(getattr(args, side), args.repetitions, args.filter).items():
                least[side][name] = min(ns, least[side].get(name, ns))

    names = [name for name in least["old"] if name in least["new"]]
    if not names:
        sys.exit("compare_builds.py: the two builds share no benchmark under that filter")
    print(f"{'benchmark':70} {'old ns':>10} {'new ns':>10} {'new/old':>8}")
    for name in names:
        old, new = least["old"][name], least["new"][name]
        print(f"{name:70} {old:10.1f} {new:10.1f} {new / old:8.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
