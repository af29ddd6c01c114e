#!/usr/bin/env python3
"""The real program killed (SIGKILL) while it saves through its dialogue.

Each round starts the program in the same folder, gives it a number of ladybugs other than the
round before, clicks save, answers "pop.txt" and kills the program a random moment later: before,
during or after the save. After each kill every population file in the folder must be complete,
and pop.txt must be the previous round's file or this round's, never a part of one. A last run
saves without a kill, and pop.txt must then be its file.

Usage: kill_while_saving.py --program PATH/TO/vivarium [--rounds 6] [--seed 1]
Exits 0 when every round holds, 1 when one fails, 77 (a skip for CTest) when a tool is missing.
"""

import argparse
import os
import random
import shutil
import sys
import time

import real_program as rp

PROGRAM_FILES = {"vivarium", "Images", "fonts", "help.html", "bin"}
# A save takes a few milliseconds, most of them waiting for the disk: kills up to this long after
# the answer land before, inside and after it.
LATEST_KILL_SECONDS = 0.012


def population_files(folder):
    return sorted(set(os.listdir(folder)) - PROGRAM_FILES)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--seed", default="1")
    options = parser.parse_args()
    missing = rp.missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return rp.SKIPPED
    chance = random.Random(options.seed)

    screen = rp.Screen()
    program = None
    folder = None
    previous = None
    outcomes = {"previous": 0, "new": 0, "left under a temporary name": 0}
    try:
        for round_number in range(1, options.rounds + 1):
            program = rp.Program(options.program, screen, folder)
            folder = program.folder
            pairs = chance.choice([p for p in range(1, 6) if previous is None or 20 + 2 * p != previous])
            for _ in range(pairs):
                program.click("more_ladybug")
            printed = len(program.out.text())
            program.click("save")
            rp.wait_until(lambda: program.out.text()[printed:].endswith(rp.SAVE_PROMPT), "the save prompt")
            program.answer("pop.txt\n")
            time.sleep(chance.uniform(0.0, LATEST_KILL_SECONDS))
            program.kill()
            program.stop()

            new = 20 + 2 * pairs
            for name in population_files(folder):
                found = rp.read_population(os.path.join(folder, name))
                if found is None:
                    raise AssertionError("round %d: '%s' is not a complete population file" % (round_number, name))
                # A kill between naming the finished file and putting it in place leaves it
                # complete under its temporary name: tolerated, and cleared away.
                if name.startswith("pop.txt.tmp-"):
                    outcomes["left under a temporary name"] += 1
                    os.remove(os.path.join(folder, name))
                    continue
                if name != "pop.txt":
                    raise AssertionError("round %d: '%s' was left beside pop.txt" % (round_number, name))
                chromosomes = found[1]
                if chromosomes == new:
                    outcomes["new"] += 1
                elif chromosomes == previous:
                    outcomes["previous"] += 1
                else:
                    raise AssertionError("round %d: pop.txt holds %d chromosomes, neither the previous %s nor the "
                                         "new %d" % (round_number, chromosomes, previous, new))
                previous = chromosomes
            if "pop.txt" not in population_files(folder):
                if previous is not None:
                    raise AssertionError("round %d: pop.txt is gone" % round_number)
                outcomes["previous"] += 1
        # A last run saves without a kill: the rounds above count for nothing if saving itself
        # does nothing in this set-up.
        program = rp.Program(options.program, screen, folder)
        pairs = 1 if previous != 22 else 2
        for _ in range(pairs):
            program.click("more_ladybug")
        program.run_dialogue("save", rp.SAVE_PROMPT, "pop.txt")
        program.stop()
        found = rp.read_population(os.path.join(folder, "pop.txt"))
        if found is None or found[1] != 20 + 2 * pairs:
            raise AssertionError("a save without a kill left pop.txt as %s, not with %d chromosomes"
                                 % (found, 20 + 2 * pairs))
        print("killed while saving: %d rounds; pop.txt was the previous file after %d kills and the new one after "
              "%d; %d complete files left under a temporary name"
              % (options.rounds, outcomes["previous"], outcomes["new"], outcomes["left under a temporary name"]))
        return 0
    except AssertionError as failure:
        print("killed while saving: FAILED (seed %s): %s" % (options.seed, failure))
        if program is not None:
            print("the program's error stream:\n" + program.err.text())
        return 1
    finally:
        if program is not None:
            program.stop()
        if folder is not None:
            shutil.rmtree(folder, True)
        screen.stop()


if __name__ == "__main__":
    sys.exit(main())
