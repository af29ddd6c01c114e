#!/usr/bin/env python3
"""Soak: the real program under a seeded random storm of what a user can do, for minutes on end.

Every toolbar button but exit (help opens a stand-in for the browser), save and load answered
on the console (files saved before, the automatic save, a missing file, abort), every key that
acts and some that do not, pauses and resumes, the keyboard focus taken away to the root window
or to a second program's window and given back, clicks on the empty field, with every mouse
button, at every speed, and hundreds of ladybugs, food items and hazards added and removed.

The test keeps its own account of what the status text shows (ladybugs, food, hazards, speed) from
its actions and the program's limits, and checks it at every save: the file holds exactly as many
chromosomes as the account has ladybugs. At the end the program must still run and draw, answer
a last save, have stopped growing in memory (its resident size is sampled all along; the largest
value in the last third of the storm may not pass the largest in the middle third by more than
a small margin), and end with status 0 on Escape. It prints the figures of the run.

Usage: storm.py --program PATH/TO/vivarium [--minutes 2] [--seed 1] [--no-memory-check]
Exits 0 when every check holds, 1 when one fails, 77 (a skip for CTest) when a tool is missing.
"""

import argparse
import collections
import os
import random
import sys
import threading
import time

import real_program as rp

# Keys that change the world's speed or the breeding rates, and keys that must do nothing.
ACTING_KEYS = ("space", "KP_Add", "KP_Subtract", "Left", "Right", "Up", "Down")
IDLE_KEYS = ("Return", "a", "F2", "Tab", "BackSpace", "shift+Up", "ctrl+space", "KP_Enter", "Delete", "KP_Multiply")
SPEEDS = (1, 2, 4, 8, 16)
BUTTON_ACTIONS = ("more_ladybug", "less_ladybug", "more_food", "less_food", "more_hazard", "less_hazard", "respawn",
                  "elite", "pause", "help", "save", "load")
SAVE_NAMES = ("soak-a.txt", "soak-b.txt", "soak-c", "auto.txt")
MISSING_FILE = "no-such-file.txt"
# The storm keeps the counts in a range, so that the program's memory has a level to settle at.
MOST_LADYBUGS = 90
MOST_FOOD = 30
MOST_HAZARDS = 12
# "Stopped growing": the last third's peak may exceed the middle third's by this much at most.
GROWTH_ALLOWED_FRACTION = 0.10
GROWTH_ALLOWED_KIB = 16 * 1024
SAMPLE_SECONDS = 0.5
# The window of the second program stands here; field clicks keep away from it.
OTHER_WINDOW_BAND = (260, 460)
# The field above and below that window: whether frames are drawn shows there.
QUIET_AREAS = ((rp.FIELD[0], 0, rp.FIELD[2], OTHER_WINDOW_BAND[0] + 30),
               (rp.FIELD[0], OTHER_WINDOW_BAND[1] + 10, rp.FIELD[2], rp.HEIGHT))


class Account:
    """What the status text shows, as the storm's own actions and the program's limits make it."""

    def __init__(self):
        self.ladybugs = 20
        self.food = 5
        self.hazards = 0
        self.paused = False
        self.respawn = False
        self.elite = False
        self.speed = 1


class Storm:
    def __init__(self, program, screen, seed, seconds):
        self.program = program
        self.screen = screen
        self.random = random.Random(seed)
        self.seed_text = seed
        self.seconds = seconds
        self.account = Account()
        self.focused = True
        self.focus_proven = False
        self.other_window = None
        self.saved = {}
        self.counts = collections.Counter()
        self.speeds_seen = {1}
        self.most_ladybugs = 20
        self.generation = 0
        self.generations_passed = 0
        self.refused_loads = 0
        self.recent = collections.deque(maxlen=25)
        self.samples = []
        self.sampling = True

    # --- memory -------------------------------------------------------------------------------

    def sample_memory(self):
        start = time.monotonic()
        while self.sampling:
            kib = self.program.resident_kib()
            if kib is not None:
                self.samples.append((time.monotonic() - start, kib))
            time.sleep(SAMPLE_SECONDS)

    # --- the storm ----------------------------------------------------------------------------

    def run(self):
        sampler = threading.Thread(target=self.sample_memory, daemon=True)
        sampler.start()
        deadline = time.monotonic() + self.seconds
        while time.monotonic() < deadline:
            action = self.choose()
            self.recent.append(action)
            getattr(self, "do_" + action)()
            self.counts[action] += 1
            if not self.program.running():
                raise AssertionError("the program ended during the storm:\n" + self.program.err.text())
            # Now and then a breath, so that the world runs on its own for a while.
            if self.random.random() < 0.02:
                time.sleep(self.random.uniform(0.2, 1.5))
        self.storm_samples = list(self.samples)

    def choose(self):
        a = self.account
        weights = {
            "more_ladybug": 10 if a.ladybugs < MOST_LADYBUGS else 0,
            "less_ladybug": 10,
            "more_food": 4 if a.food < MOST_FOOD else 0,
            "less_food": 4,
            "more_hazard": 3 if a.hazards < MOST_HAZARDS else 0,
            "less_hazard": 3,
            "respawn": 2,
            "elite": 2,
            # Paused, the world stands still: resume soon.
            "pause": 12 if a.paused else 2,
            "help": 1,
            "save": 2,
            "load": 2,
            "key": 14 if self.focused else 0,
            "focus": 2,
            "field": 2,
        }
        names = list(weights)
        return self.random.choices(names, [weights[n] for n in names])[0]

    def mouse_button(self):
        return self.random.choice((1, 1, 2, 3))

    def click(self, button):
        self.program.click(button, self.mouse_button())

    def do_more_ladybug(self):
        self.click("more_ladybug")
        self.account.ladybugs += 2
        self.most_ladybugs = max(self.most_ladybugs, self.account.ladybugs)

    def do_less_ladybug(self):
        self.click("less_ladybug")
        if self.account.ladybugs >= 22:
            self.account.ladybugs -= 2

    def do_more_food(self):
        self.click("more_food")
        self.account.food += 1

    def do_less_food(self):
        self.click("less_food")
        if self.account.food > 5:
            self.account.food -= 1

    def do_more_hazard(self):
        self.click("more_hazard")
        self.account.hazards += 1

    def do_less_hazard(self):
        self.click("less_hazard")
        if self.account.hazards > 0:
            self.account.hazards -= 1

    def do_respawn(self):
        self.click("respawn")
        self.account.respawn = not self.account.respawn

    def do_elite(self):
        self.click("elite")
        self.account.elite = not self.account.elite

    def do_pause(self):
        self.click("pause")
        self.account.paused = not self.account.paused

    def do_help(self):
        self.click("help")

    def do_field(self):
        x = self.random.randrange(rp.SIDE + 5, rp.WIDTH - rp.SIDE - 5)
        y = self.random.randrange(0, rp.HEIGHT)
        if OTHER_WINDOW_BAND[0] <= y <= OTHER_WINDOW_BAND[1]:
            y = self.random.randrange(0, OTHER_WINDOW_BAND[0])
        self.program.click_at(x, y, self.mouse_button())

    def do_key(self):
        if len(self.speeds_seen) < len(SPEEDS) and self.random.random() < 0.5:
            # Space walks through every speed.
            key = "space"
        elif self.random.random() < 0.8:
            key = self.random.choice(ACTING_KEYS)
        else:
            key = self.random.choice(IDLE_KEYS)
        self.program.keys(key)
        a = self.account
        if key in ("space", "KP_Add"):
            a.speed = 1 if a.speed >= 16 else a.speed * 2
        elif key == "KP_Subtract":
            a.speed = 16 if a.speed <= 1 else a.speed // 2
        self.speeds_seen.add(a.speed)

    def do_focus(self):
        if self.focused:
            if self.random.random() < 0.5:
                self.screen.xdotool("windowfocus", self.screen.root_window())
            else:
                if self.other_window is None:
                    self.other_window = self.screen.start_other_window("another program")[1]
                self.screen.xdotool("windowfocus", self.other_window)
            self.focused = False
            if not self.focus_proven and not self.account.paused:
                self.prove_focus_loss()
        else:
            self.screen.xdotool("windowfocus", self.program.window)
            self.focused = True

    def field_outside_other_window(self):
        shot = self.screen.shot()
        return b"".join(shot.region(area) for area in QUIET_AREAS)

    def frames_stand_still(self):
        first = self.field_outside_other_window()
        time.sleep(0.5)
        return self.field_outside_other_window() == first

    def prove_focus_loss(self):
        """Once: the focus change is real, so the program stops drawing (its ladybugs stop on the
        screen though the world runs on) and starts again when the focus comes back."""
        rp.wait_until(self.frames_stand_still, "the program to stop drawing without the focus")
        self.screen.xdotool("windowfocus", self.program.window)
        before = self.field_outside_other_window()
        rp.wait_until(lambda: self.field_outside_other_window() != before, "a frame once the focus is back")
        self.focused = True
        self.focus_proven = True

    def after_dialogue(self):
        # The window takes the focus again when it comes back.
        self.focused = self.screen.focused_window() == self.program.window

    def check_saved(self, name, where):
        found = rp.read_population(self.program.path(name))
        if found is None:
            raise AssertionError("%s: '%s' is not a complete population file" % (where, name))
        generation, chromosomes, lengths = found
        if chromosomes != self.account.ladybugs:
            raise AssertionError("%s: '%s' holds %d chromosomes; the status text shows %d ladybugs; last actions: %s"
                                 % (where, name, chromosomes, self.account.ladybugs, list(self.recent)))
        if lengths != {65}:
            raise AssertionError("%s: '%s' has genes lines of %s genes" % (where, name, sorted(lengths)))
        if generation < self.generation:
            raise AssertionError("%s: the generation went back from %d to %d without a load"
                                 % (where, self.generation, generation))
        self.generations_passed += generation - self.generation
        self.generation = generation
        self.saved[name] = chromosomes

    def do_save(self):
        name = self.random.choice(SAVE_NAMES + ("abort",))
        self.program.run_dialogue("save", rp.SAVE_PROMPT, name, self.mouse_button())
        self.after_dialogue()
        if name != "abort":
            self.check_saved(name, "save %d" % (self.counts["save"] + 1))

    def do_load(self):
        choices = [MISSING_FILE, "abort"] + sorted(self.saved)
        if os.path.exists(self.program.path("auto.txt")):
            choices.append("auto.txt")
        name = self.random.choice(choices)
        # The program waits at its prompt from the click on: the file cannot change meanwhile,
        # the automatic save included.
        found = None
        printed = len(self.program.err.text())
        if name not in (MISSING_FILE, "abort"):
            found = rp.read_population(self.program.path(name))
        self.program.run_dialogue("load", rp.LOAD_PROMPT, name, self.mouse_button())
        self.after_dialogue()
        if name == MISSING_FILE:
            self.refused_loads += 1
            said = rp.wait_until(lambda: self.program.err.text()[printed:], "the refusal of " + MISSING_FILE)
            expected = "Could not load a population from '%s': No such file or directory\n" % self.program.path(name)
            if said != expected:
                raise AssertionError("the refusal of a missing file reads %r" % said)
        elif found is not None:
            generation, chromosomes, _ = found
            # A pair of ladybugs joins for each chromosome beyond the population's end.
            self.account.ladybugs = max(self.account.ladybugs, chromosomes + chromosomes % 2)
            self.most_ladybugs = max(self.most_ladybugs, self.account.ladybugs)
            self.generation = generation

    # --- the end ------------------------------------------------------------------------------

    def finish(self, check_memory):
        program = self.program
        self.screen.xdotool("windowfocus", program.window)
        self.focused = True
        if self.account.paused:
            self.do_pause()
        if not program.running():
            raise AssertionError("the program ended:\n" + program.err.text())

        # It still draws: the ladybugs move from frame to frame.
        before = self.screen.shot().region(rp.FIELD)
        rp.wait_until(lambda: self.screen.shot().region(rp.FIELD) != before, "a new frame after the storm")

        self.program.run_dialogue("save", rp.SAVE_PROMPT, "final.txt")
        self.check_saved("final.txt", "the final save")

        never = [action for action in BUTTON_ACTIONS + ("key", "focus") if not self.counts[action]]
        if never:
            raise AssertionError("the storm never did: " + ", ".join(never))
        if len(self.speeds_seen) < len(SPEEDS):
            raise AssertionError("the storm ran only at speeds " + str(sorted(self.speeds_seen)))

        self.sampling = False
        memory = self.memory_figures()
        # Escape closes what is open first (the inspector, after a click on a ladybug), then ends
        # the run.
        for _ in range(3):
            program.keys("Escape")
            try:
                rp.wait_until(lambda: not program.running(), "Escape to end the run", patience=5)
                break
            except AssertionError:
                continue
        status = program.wait_for_exit()
        if status != 0:
            raise AssertionError("Escape ended the program with status %d:\n%s" % (status, program.err.text()))

        # The program hands the page to the opener without waiting for it.
        rp.wait_until(lambda: self.help_calls() >= self.counts["help"], "the help page to be opened")
        opened = self.help_calls()
        if opened != self.counts["help"]:
            raise AssertionError("the help page was opened %d times for %d clicks" % (opened, self.counts["help"]))

        unexpected = [line for line in program.err.text().splitlines()
                      if line != "Setting vertical sync not supported"
                      and not line.startswith("Could not load a population from ")]
        if unexpected:
            raise AssertionError("the program said on its error stream:\n" + "\n".join(unexpected))
        refusals = program.err.text().count("Could not load a population from ")
        if refusals != self.refused_loads:
            raise AssertionError("%d refusals for %d loads of a missing file" % (refusals, self.refused_loads))

        self.report(memory)
        if check_memory and memory["last"] > memory["middle"] * (1 + GROWTH_ALLOWED_FRACTION) + GROWTH_ALLOWED_KIB:
            raise AssertionError("the program's memory still grows: peak %d KiB in the middle third, %d KiB in the "
                                 "last" % (memory["middle"], memory["last"]))

    def help_calls(self):
        try:
            with open(os.path.join(self.program.folder, "bin", "opened.log")) as f:
                return len(f.read().splitlines())
        except OSError:
            return 0

    def memory_figures(self):
        samples = self.storm_samples
        if len(samples) < 6:
            raise AssertionError("too few memory samples: %d" % len(samples))
        span = samples[-1][0]
        thirds = [[kib for t, kib in samples if i * span / 3 <= t <= (i + 1) * span / 3] for i in range(3)]
        return {"first": max(thirds[0]), "middle": max(thirds[1]), "last": max(thirds[2]),
                "peak": max(kib for _, kib in self.samples), "start": samples[0][1], "samples": len(self.samples)}

    def report(self, memory):
        adds = sum(self.counts[a] for a in ("more_ladybug", "more_food", "more_hazard"))
        removes = sum(self.counts[a] for a in ("less_ladybug", "less_food", "less_hazard"))
        print("soak: %.1f minutes, seed %s" % (self.seconds / 60.0, self.seed_text))
        print("soak: %d actions: %d adds and %d removes, %d saves, %d loads (%d of a missing file), %d keys, "
              "%d pause clicks, %d focus changes, %d help clicks, %d clicks on the field"
              % (sum(self.counts.values()), adds, removes, self.counts["save"], self.counts["load"],
                 self.refused_loads, self.counts["key"], self.counts["pause"], self.counts["focus"],
                 self.counts["help"], self.counts["field"]))
        print("soak: up to %d ladybugs, %d at the end; speeds seen: %s"
              % (self.most_ladybugs, self.account.ladybugs, ", ".join(str(s) for s in sorted(self.speeds_seen))))
        print("soak: generations passed: %d (generation %d at the end); drawing stopped without the focus: %s"
              % (self.generations_passed, self.generation, "seen" if self.focus_proven else "not tried"))
        print("soak: resident memory: %.1f MiB at the start, peak %.1f MiB; peaks by third of the storm: %.1f, "
              "%.1f, %.1f MiB (%d samples)"
              % (memory["start"] / 1024, memory["peak"] / 1024, memory["first"] / 1024, memory["middle"] / 1024,
                 memory["last"] / 1024, memory["samples"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--minutes", type=float, default=2.0)
    parser.add_argument("--seed", default=None, help="the storm's seed (default: the current time)")
    parser.add_argument("--no-memory-check", action="store_true",
                        help="report the memory figures without judging them (sanitized builds hold freed "
                             "memory back on purpose)")
    options = parser.parse_args()
    missing = rp.missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return rp.SKIPPED
    seed = options.seed if options.seed is not None else str(int(time.time()))

    screen = rp.Screen()
    program = None
    storm = None
    try:
        program = rp.Program(options.program, screen)
        storm = Storm(program, screen, seed, options.minutes * 60.0)
        storm.run()
        storm.finish(not options.no_memory_check)
        print("soak: passed")
        return 0
    except AssertionError as failure:
        print("soak: FAILED (seed %s): %s" % (seed, failure))
        if storm is not None:
            print("soak: last actions: %s" % list(storm.recent))
        if program is not None:
            print("soak: the program's error stream:\n" + program.err.text())
        return 1
    finally:
        if storm is not None:
            storm.sampling = False
        if program is not None:
            program.stop()
            program.remove_folder()
        screen.stop()


if __name__ == "__main__":
    sys.exit(main())
