#!/usr/bin/env python3
"""The program as a person uses it, each test on a virtual screen of its own (see harness.py).

Usage: program_test.py --program PATH/TO/vivarium [unittest arguments, e.g. ProgramTest.test_x]
       program_test.py --list   (the tests, one Class.test_name a line)
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest
from xml.etree import ElementTree

import harness
from harness import (BACKGROUND, BOX_AREA, BOX_FILL, BUTTONS, COUNT_LINES, ELITISM_LINE, FAILURE_FILL, FIELD,
                     FIELD_AREAS,
                     FIRST_PICTURES, FIRST_WORD_NOTE, HEIGHT, HINT_AREA, HINT_FILL, KEY_LIST_FILL, LIST_AREA,
                     LIST_FIRST_ROW, LIST_ROW, LOAD_PROMPT, MUTATION_LINE, NOTICE_ANYWHERE, NOTICE_AREA, NOTICE_FILL, NO_DISPLAY,
                     NO_POPULATION, PATIENCE, SAVE_PROMPT, SETTINGS_MUTATION_FIELD, SETTINGS_MUTATION_MINUS,
                     SETTINGS_MUTATION_PLUS, SETTINGS_TITLE, SIDE, TEXT_AREA, TOOLTIP_FILL, WIDTH, ProgramCase,
                     RunningProgram, VirtualScreen, button_corners, changed_share, fill_pixels, inside,
                     is_opaque_black, is_ring, is_text_ink, near, on_screen, overlap, panel_areas,
                     program_of_its_own, send_close_request, wait_for_pictures, wait_until,
                     without_leak_checks)

# How long a test watches for something that must not happen (the world moving while it is
# paused, a prompt answered by a leftover word): what the program does next it does within a few
# frames.
QUIET = 1.0


class ProgramTest(ProgramCase):
    """The program as started from a shell: save and load ask on its terminal."""

    def test_the_window_fills_the_screen_with_the_toolbar_and_the_status_text(self):
        geometry = self.screen.xdotool("getwindowgeometry", self.program.window)
        self.assertIn("Position: 0,0", geometry)
        self.assertIn("Geometry: %dx%d" % (WIDTH, HEIGHT), geometry)
        wait_for_pictures(self.screen, self.folder, FIRST_PICTURES, self.program.window)
        shot = self.screen.shot()
        self.assertGreater(shot.count(TEXT_AREA, is_text_ink), 500)
        self.assertGreater(shot.count(FIELD, lambda p: p == BACKGROUND), WIDTH * HEIGHT // 2)
        self.assertEqual(self.rim_pixels(shot), 0, "no hazard at the start")

    def test_toolbar_buttons_change_what_the_screen_shows(self):
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard's yellow reach circle")

        running = self.screen.shot()
        # The pause button acts on the press: the play picture shows before the mouse comes up.
        x, y = BUTTONS["pause"]
        self.screen.xdotool("mousemove", x + 35, y + 35, "mousedown", 1)
        wait_until(lambda: self.shows_picture("pause", "play.png"), "the play picture while the button is held")
        self.screen.xdotool("mouseup", 1)
        paused = self.screen.shot()
        self.assertGreater(paused.count(TEXT_AREA, is_opaque_black), 300, "opaque text while paused")
        self.assertGreater(paused.count(TEXT_AREA, is_opaque_black), 5 * running.count(TEXT_AREA, is_opaque_black))

        # The hazard buttons act on the release, and only over the button.
        before = self.rim_pixels_beside_text()
        x, y = BUTTONS["less_hazard"]
        self.screen.xdotool("mousemove", x + 35, y + 35, "mousedown", 1, "mousemove", 640, 400, "mouseup", 1)
        # Events are handled in order: once the click after the release shows, the release was handled.
        self.program.click("respawn")
        wait_until(lambda: self.shows_picture("respawn", "respwan_food_on.png"), "the respawning picture")
        self.assertEqual(self.rim_pixels_beside_text(), before, "a release beside the button removes nothing")
        self.program.click("less_hazard")
        wait_until(lambda: self.rim_pixels() == 0, "the hazard to go")

        self.program.click("pause")
        wait_until(lambda: self.shows_picture("pause", "pause.png"), "the pause picture again")
        self.assert_still_running()

    def test_saving_writes_the_population_beside_the_program(self):
        self.program.click("more_ladybug")
        self.program.click("more_ladybug")
        self.program.run_dialogue("save", SAVE_PROMPT, "saved.txt")
        lines = self.read_population("saved.txt").split("\n")[:-1]
        self.assertEqual(lines[0], "Generations:")
        self.assertRegex(lines[1], r"^[0-9]+$")
        self.assertEqual(lines[2:4], ["Genome length:", "65"])
        chromosomes = lines[4:]
        self.assertEqual(len(chromosomes), 2 * 24)
        for i in range(24):
            self.assertEqual(chromosomes[2 * i], "Chromosome: %d" % i)
            genes = [float(g) for g in chromosomes[2 * i + 1].split(" ")]
            self.assertEqual(len(genes), 65)
            self.assertTrue(all(-10 <= g < 10 for g in genes))
        # The prompt, exactly, and nothing after the saving.
        self.assertEqual(self.program.out.text(), SAVE_PROMPT)
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"saved.txt"})
        self.assertEqual(os.listdir(self.elsewhere), [])

    def test_loading_reads_a_population_file(self):
        self.pause()
        genes = [[format(((i * 65 + j) * 37 % 199 - 99) / 10, ".6g") for j in range(65)] for i in range(22)]
        text = "Generations:\n77\nGenome length:\n65\n" + "".join(
            "Chromosome: %d\n%s\n" % (i, " ".join(g)) for i, g in enumerate(genes))
        with open(os.path.join(self.folder, "start.txt"), "w") as f:
            f.write(text)

        self.program.run_dialogue("load", LOAD_PROMPT, "start.txt")
        self.program.run_dialogue("save", SAVE_PROMPT, "again.txt")
        self.assertEqual(self.read_population("again.txt"), text)
        self.assertEqual(self.program.out.text(), LOAD_PROMPT + SAVE_PROMPT)

    def test_abort_cancels_both_dialogues(self):
        self.program.run_dialogue("save", SAVE_PROMPT, "abort")
        self.program.run_dialogue("load", LOAD_PROMPT, "abort")
        # The program still answers clicks, and wrote nothing.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the dialogues")
        self.assertEqual(set(os.listdir(self.folder)), self.initial_files)
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assertEqual(self.program.out.text(), SAVE_PROMPT + LOAD_PROMPT)

    def test_only_the_first_word_of_an_answer_is_used_and_the_next_prompt_waits(self):
        self.program.run_dialogue("save", SAVE_PROMPT, "alpha beta")
        self.read_population("alpha")
        wait_until(lambda: self.program.out.text() == SAVE_PROMPT + FIRST_WORD_NOTE % "alpha",
                   lambda: "the note on the name used (the console reads %r)" % self.program.out.text())

        # The word left over answers nothing: the next save asks and waits for the user.
        printed = len(self.program.out.text())
        self.program.click("save")
        wait_until(lambda: self.program.out.text()[printed:].endswith(SAVE_PROMPT), "the second prompt")
        wait_until(lambda: not self.screen.find_window(visible_only=True), "the window to hide")
        time.sleep(QUIET)
        self.assertIsNone(self.screen.find_window(visible_only=True), "the second prompt should still wait")
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"alpha"})
        self.program.answer("abort\n")
        wait_until(lambda: self.screen.find_window(visible_only=True), "the window to come back")
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"alpha"})
        self.assertEqual(self.program.out.text(), SAVE_PROMPT + FIRST_WORD_NOTE % "alpha" + SAVE_PROMPT)

    def test_keys_change_the_rates_and_never_end_the_run(self):
        self.pause()
        before = self.screen.shot()
        self.program.keys(*["Up"] * 10)
        wait_until(lambda: self.screen.shot().region(MUTATION_LINE) != before.region(MUTATION_LINE),
                   "the mutation rate to change")
        between = self.screen.shot()
        self.assertEqual(between.region(ELITISM_LINE), before.region(ELITISM_LINE))
        self.assertEqual(between.region(COUNT_LINES), before.region(COUNT_LINES))

        # The rate shown is the rate: ten Ups from 5 % read as 6 % typed into the settings window
        # (R) after ten Downs have brought the line back to 5 %, and as ten clicks on its + after
        # ten on its -.
        self.program.keys(*["Down"] * 10)
        wait_until(lambda: self.screen.shot().region(MUTATION_LINE) == before.region(MUTATION_LINE),
                   "ten Downs to bring the mutation rate back to 5 %")
        self.program.keys("r")
        wait_until(lambda: self.screen.shot().region(SETTINGS_TITLE) != before.region(SETTINGS_TITLE),
                   "the settings window to show")
        self.program.click_at(*SETTINGS_MUTATION_FIELD)
        self.screen.xdotool("type", "6")
        self.program.keys("Return")
        wait_until(lambda: self.screen.shot().region(MUTATION_LINE) == between.region(MUTATION_LINE),
                   "6 % typed into the settings window to read as ten Ups from 5 %")
        for _ in range(10):
            self.program.click_at(*SETTINGS_MUTATION_MINUS)
        wait_until(lambda: self.screen.shot().region(MUTATION_LINE) == before.region(MUTATION_LINE),
                   "ten clicks on the settings window's - to bring the mutation rate back to 5 %")
        for _ in range(10):
            self.program.click_at(*SETTINGS_MUTATION_PLUS)
        wait_until(lambda: self.screen.shot().region(MUTATION_LINE) == between.region(MUTATION_LINE),
                   "ten clicks on the settings window's + to read as ten Ups")
        self.program.keys("r")
        between = self.screen.shot()

        self.program.keys("Right")
        wait_until(lambda: self.screen.shot().region(ELITISM_LINE) != between.region(ELITISM_LINE),
                   "the elitism rate to change")
        self.assertEqual(self.screen.shot().region(MUTATION_LINE), between.region(MUTATION_LINE))

        self.program.keys("space", "KP_Add", "KP_Subtract", "Left", "Down", "Return", "a", "F2", "Tab", "BackSpace")
        # Events are handled in order: once the click after the keys shows, the keys were handled.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the keys")
        self.assert_still_running()

    def test_escape_ends_the_program_with_status_0(self):
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def test_the_exit_button_ends_the_program_with_status_0(self):
        self.program.click("exit")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def test_a_close_request_leaves_the_program_running(self):
        self.assertTrue(send_close_request(self.screen.display, self.program.window))
        # Events are handled in order: once the click after the request shows, the request was handled.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the close request")
        self.assert_still_running()
        self.assertEqual(self.screen.find_window(visible_only=True), self.program.window)

    def test_g_shows_and_hides_the_learning_panel(self):
        learning, _ = panel_areas(WIDTH, HEIGHT)
        self.pause()
        before = self.steady_shot()
        self.program.keys("g")
        wait_until(lambda: changed_share(before, self.screen.shot(), learning) > 0.9, "the learning panel")
        shown = self.screen.shot()
        self.assertEqual([p for p in shown.changes(before) if not inside(learning, p)], [])
        self.program.keys("g")
        wait_until(lambda: self.screen.shot().data == before.data, "the frame as it was without the panel")
        self.assert_still_running()

    def test_a_click_on_a_ladybug_opens_the_inspector_and_buttons_keep_their_clicks(self):
        learning, inspector = panel_areas(WIDTH, HEIGHT)
        before, ladybug = self.pause_with_a_lone_ladybug((learning, inspector, TEXT_AREA))
        self.program.click_at(*ladybug)
        wait_until(lambda: changed_share(before, self.screen.shot(), inspector) > 0.9, "the inspector")
        shown = self.steady_shot()
        ring = (ladybug[0] - 40, ladybug[1] - 40, ladybug[0] + 40, ladybug[1] + 40)
        self.assertGreater(shown.count(ring, is_ring), 100, "the ring around the ladybug")
        self.assertEqual([p for p in shown.changes(before) if not (inside(inspector, p) or near(p, ladybug, 40))],
                         [])

        # The button takes its click, and the inspector stays open.
        self.program.click("more_ladybug")
        wait_until(lambda: self.screen.shot().region(COUNT_LINES) != shown.region(COUNT_LINES),
                   "two more ladybugs in the status text")
        self.assertGreater(changed_share(before, self.screen.shot(), inspector), 0.9)
        self.assertGreater(self.screen.shot().count(ring, is_ring), 100)

        # The same ladybug again closes it (the newcomers may stand anywhere, a few pixels of it).
        self.program.click_at(*ladybug)
        wait_until(lambda: changed_share(before, self.screen.shot(), inspector) < 0.1, "the inspector to close")
        self.assertEqual(self.screen.shot().count(ring, is_ring), 0)
        self.assert_still_running()

    def check_panels_stand_clear(self):
        width, height = self.screen.width, self.screen.height
        learning, inspector = panel_areas(width, height)
        toolbar = [(x, y, x + SIDE, y + SIDE) for x, y in button_corners(width, height).values()]
        # The widest status line, "Bugs: 1000 (Hiding non elite bugs)", ends before x = 340.
        text = (0, height - 133, 340, height)
        for panel in (learning, inspector):
            self.assertTrue(0 <= panel[0] and panel[2] <= width and 0 <= panel[1] and panel[3] <= height)
            for area in toolbar + [text]:
                self.assertFalse(overlap(panel, area), "%r covers %r" % (panel, area))

        self.program.click("respawn")
        before, ladybug = self.pause_with_a_lone_ladybug((learning, inspector, text))
        self.program.keys("g")
        self.program.click_at(*ladybug)
        wait_until(lambda: min(changed_share(before, self.screen.shot(), panel) for panel in (learning, inspector))
                   > 0.9, "both panels")
        shown = self.steady_shot()
        self.keep_screenshot(shown, "program-%dx%d" % (width, height))
        stray = [p for p in shown.changes(before)
                 if not (inside(learning, p) or inside(inspector, p) or near(p, ladybug, 40))]
        self.assertEqual(stray, [])
        for area in toolbar + [text]:
            self.assertEqual(shown.region(area), before.region(area), "%r changed" % (area,))

    @on_screen(1024, 768)
    def test_the_panels_leave_the_toolbar_and_the_status_text_free_at_1024x768(self):
        self.check_panels_stand_clear()

    @on_screen(1920, 1080)
    def test_the_panels_leave_the_toolbar_and_the_status_text_free_at_1920x1080(self):
        self.check_panels_stand_clear()



    def test_a_file_of_no_population_is_refused_on_the_console(self):
        for name, text in (("empty.txt", ""), ("hello.txt", "hello\n"), ("help.html", None)):
            with self.subTest(name):
                if text is not None:
                    with open(self.program.path(name), "w") as f:
                        f.write(text)
                written = len(self.program.err.text())
                self.program.run_dialogue("load", LOAD_PROMPT, name)
                line = "Could not load a population from '%s': %s\n" % (self.program.path(name), NO_POPULATION)
                wait_until(lambda: self.program.err.text()[written:] == line,
                           lambda: "%r on standard error, not %r" % (line, self.program.err.text()[written:]))
        self.assert_still_running()

    def test_the_start_says_nothing_of_vertical_sync(self):
        # The window shows its status text, so the window and its drawing are set up; once the
        # panel of a key pressed now shows, the frames in between have been drawn too.
        learning, _ = panel_areas(WIDTH, HEIGHT)
        before = self.screen.shot()
        self.program.keys("g")
        wait_until(lambda: changed_share(before, self.screen.shot(), learning) > 0.5, "the learning panel")
        self.assertNotIn("vertical sync", self.program.err.text())
        self.assertEqual(self.program.err.text(), "")


class WindowDialogueTest(ProgramCase):
    """The program as started from a desktop menu, its standard input /dev/null: save and load ask
    in a box inside the window, which stays shown."""

    CONSOLE = False

    def box_shown(self, shot=None):
        return fill_pixels(shot or self.screen.shot(), BOX_AREA, BOX_FILL) > 20000

    def notice_shown(self, fill, area=NOTICE_AREA):
        return fill_pixels(self.screen.shot(), area, fill) > 5000

    def open_box(self, button):
        self.program.click(button)
        wait_until(self.box_shown, "the box of the %s in the window" % button)
        self.assertEqual(self.screen.find_window(visible_only=True), self.program.window, "the window stays shown")

    def type_in_box(self, text, *keys):
        """Types `text` into the open box, then presses `keys` (xdotool names)."""
        if text:
            self.screen.xdotool("type", "--delay", 40, text)
        if keys:
            self.program.keys(*keys)

    def ask_in_box(self, button, name):
        """Opens the box, types `name`, confirms with Enter and waits for the box to go."""
        self.open_box(button)
        self.type_in_box(name, "Return")
        wait_until(lambda: not self.box_shown(), "the box to close")

    def test_a_name_typed_into_the_window_box_saves_the_file_and_loads_it_back(self):
        genes = [[format(((i * 65 + j) * 41 % 197 - 98) / 10, ".6g") for j in range(65)] for i in range(20)]
        text = "Generations:\n61\nGenome length:\n65\n" + "".join(
            "Chromosome: %d\n%s\n" % (i, " ".join(g)) for i, g in enumerate(genes))
        with open(os.path.join(self.folder, "start.txt"), "w") as f:
            f.write(text)
        running = self.screen.shot()
        wait_until(lambda: self.screen.shot().data != running.data, "the world to move")

        self.open_box("save")
        # The world stands still while the box is open, and keys other than the box's change nothing:
        # the box takes no space, and the world gets neither it nor the arrows (Up and Down pick
        # from the box's list of files).
        still = self.screen.shot()
        time.sleep(QUIET)
        self.assertTrue(self.screen.shot().data == still.data, "the world moved while the box was open")
        self.type_in_box(None, "space", "Right", "Left")
        self.type_in_box("x")
        wait_until(lambda: self.screen.shot().region(BOX_AREA) != still.region(BOX_AREA), "the typed x in the box")
        self.assertEqual(self.screen.shot().region(TEXT_AREA), still.region(TEXT_AREA), "the status text changed")
        self.type_in_box(None, "BackSpace")
        self.type_in_box("boxed.txt", "Return")
        wait_until(lambda: not self.box_shown(), "the box to close")

        saved = self.read_population("boxed.txt")
        self.assertTrue(saved.startswith("Generations:\n"), saved[:40])
        wait_until(lambda: self.notice_shown(NOTICE_FILL), "the notice of the save")
        self.assertNotIn("xboxed.txt", os.listdir(self.folder))

        self.ask_in_box("load", "start.txt")
        self.ask_in_box("save", "again.txt")
        self.assertEqual(self.read_population("again.txt"), text)
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files, {"start.txt", "boxed.txt", "again.txt"})

        # The world runs on below the notices (whose fading the unit tests follow); nothing went to
        # the console.
        below_notices = (NOTICE_AREA[0], NOTICE_AREA[3], NOTICE_AREA[2], TEXT_AREA[1])
        running = self.screen.shot()
        wait_until(lambda: self.screen.shot().region(below_notices) != running.region(below_notices),
                   "the world to move again")
        self.assertEqual(self.program.out.text(), "")
        self.assertEqual(os.listdir(self.elsewhere), [])
        self.assert_still_running()

    def test_a_file_of_no_population_is_refused_in_the_window_and_the_learning_history_stays(self):
        # The learning panel's title says "since the start" until a population is loaded.
        # Its title stands in its picture, under the window's title bar (whose shade follows the focus).
        learning, _ = panel_areas(WIDTH, HEIGHT)
        title = (learning[0], learning[1] + 25, learning[2], learning[1] + 25 + 30)
        self.program.keys("g")
        wait_until(lambda: changed_share(self.screen.shot(), self.screen.shot(), title) == 0 and
                   self.screen.shot().count(title, is_text_ink) > 100, "the learning panel's title")
        before = self.screen.shot().region(title)
        written = len(self.program.err.text())
        self.ask_in_box("load", "help.html")
        wait_until(lambda: self.notice_shown(FAILURE_FILL, NOTICE_ANYWHERE), "the refusal in the window")
        self.assertFalse(self.notice_shown(NOTICE_FILL, NOTICE_ANYWHERE), "a notice of a load")
        self.assertEqual(self.program.err.text()[written:],
                         "Could not load a population from '%s': %s\n" % (self.program.path("help.html"), NO_POPULATION))
        # The notice, too wide to stand beside the panel, stands below it: the title shows whole.
        self.assertEqual(self.screen.shot().region(title), before, "the notice covered the learning panel's title")
        self.keep_screenshot(self.screen.shot(), "notice-below-panel")
        wait_until(lambda: not self.notice_shown(FAILURE_FILL, NOTICE_ANYWHERE), "the refusal to go")
        self.assertEqual(self.screen.shot().region(title), before, "the learning panel's title changed")
        self.assert_still_running()

    def write_population(self, name, generation, count, age):
        """Writes a population file of `count` chromosomes whose genes tell it apart, last written
        `age` seconds ago; returns its text."""
        text = "Generations:\n%d\nGenome length:\n65\n" % generation + "".join(
            "Chromosome: %d\n%s\n" % (i, " ".join(format(((i + generation) * 7 + j) % 19 - 9.5, ".6g")
                                                   for j in range(65))) for i in range(count))
        path = self.program.path(name)
        with open(path, "w") as f:
            f.write(text)
        moment = time.time() - age
        os.utime(path, (moment, moment))
        return text

    def list_shown(self):
        return fill_pixels(self.screen.shot(), LIST_AREA, BOX_FILL) > 20000

    def test_the_load_box_lists_the_population_files_newest_first_to_pick_with_arrows_or_a_click(self):
        texts = {"newest.txt": self.write_population("newest.txt", 40, 20, 10),
                 "middle.txt": self.write_population("middle.txt", 30, 20, 100),
                 "oldest.txt": self.write_population("oldest.txt", 20, 20, 1000)}
        with open(self.program.path("notes.txt"), "w") as f:
            f.write("hello\n")

        # Down twice picks the second newest; Enter loads it.
        self.open_box("load")
        wait_until(self.list_shown, "the list of files under the load box")
        self.keep_screenshot(self.screen.shot(), "load-box")
        self.type_in_box(None, "Down", "Down")
        self.type_in_box(None, "Return")
        wait_until(lambda: not self.box_shown(), "the box to close")
        self.ask_in_box("save", "check.txt")
        self.assertEqual(self.read_population("check.txt"), texts["middle.txt"])

        # The save box lists the same files, and check.txt, just saved, first; Up from the top
        # stays there. A click on the fourth row (oldest.txt) picks it.
        self.open_box("load")
        wait_until(self.list_shown, "the list under the load box again")
        self.program.click_at(WIDTH // 2, LIST_FIRST_ROW + 3 * LIST_ROW + LIST_ROW // 2)
        self.type_in_box(None, "Return")
        wait_until(lambda: not self.box_shown(), "the box to close after the click")
        self.open_box("save")
        wait_until(self.list_shown, "the list under the save box")
        self.type_in_box(None, "Down", "Up", "Up")
        self.type_in_box(None, "Return")
        wait_until(lambda: not self.box_shown(), "the save box to close")
        # The save went to the newest file, check.txt, which now holds what oldest.txt held.
        wait_until(lambda: self.read_population("check.txt") == texts["oldest.txt"], "check.txt to hold oldest.txt")
        self.assertEqual(set(os.listdir(self.folder)) - self.initial_files,
                         {"newest.txt", "middle.txt", "oldest.txt", "notes.txt", "check.txt"})
        self.assert_still_running()

    def test_escape_and_abort_cancel_the_window_box(self):
        said = self.program.err.text()
        self.open_box("save")
        self.type_in_box("gone.txt", "Escape")
        wait_until(lambda: not self.box_shown(), "Escape to close the box")
        self.open_box("load")
        self.type_in_box("abort", "Return")
        wait_until(lambda: not self.box_shown(), "abort to close the box")

        # Nothing was written or said, and the Escape that closed the box did not end the run.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "a hazard after the boxes")
        self.assert_still_running()
        self.assertFalse(self.notice_shown(NOTICE_FILL) or self.notice_shown(FAILURE_FILL))
        self.assertEqual(set(os.listdir(self.folder)), self.initial_files)
        self.assertEqual((self.program.out.text(), self.program.err.text()), ("", said))
        # Outside the box, Escape ends the program as ever.
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def test_a_failed_save_or_load_shows_in_the_window(self):
        for button, name, line in (
                ("load", "missing.txt", "Could not load a population from '%s': No such file or directory"),
                ("save", "nowhere/pop.txt", "Could not save the population to '%s': No such file or directory")):
            with self.subTest(button=button):
                written = len(self.program.err.text())
                self.ask_in_box(button, name)
                wait_until(lambda: self.notice_shown(FAILURE_FILL), "the failure in the window")
                self.assertEqual(self.program.err.text()[written:], line % self.program.path(name) + "\n")
                wait_until(lambda: not self.notice_shown(FAILURE_FILL), "the failure notice to go")
        self.assertEqual(set(os.listdir(self.folder)), self.initial_files)
        self.assert_still_running()


class KeysTest(ProgramCase):
    """The keys and the pointer beside the toolbar: P, the main keyboard's + and -, the key list,
    Escape closing one thing at a time, and the buttons' names."""

    def key_list_shown(self, shot=None):
        return fill_pixels(shot or self.screen.shot(), BOX_AREA, KEY_LIST_FILL) > 50000

    def test_p_pauses_and_resumes_and_the_pause_button_follows(self):
        self.program.keys("p")
        wait_until(lambda: self.shows_picture("pause", "play.png"), "the play picture after P")
        still = self.steady_shot()
        time.sleep(QUIET)
        self.assertEqual(self.screen.shot().data, still.data, "the world moved while paused")
        self.program.keys("p")
        wait_until(lambda: self.shows_picture("pause", "pause.png"), "the pause picture after P again")
        wait_until(lambda: self.screen.shot().data != still.data, "the world to move again")

    def test_the_main_keyboard_s_plus_and_minus_change_the_speed(self):
        # The generation line ends with the speed while the world runs, "(Speed = 2x)"; the
        # generation number before it changes whenever a generation ends, so only the line's last
        # 50 columns of ink are compared, which show "= 2x)" wherever the line ends.
        line = (0, HEIGHT - 133 + 63, 300, HEIGHT - 133 + 84)

        def shown():
            shot = self.screen.shot()
            inked = [x for x in range(line[0], line[2])
                     if any(is_text_ink(shot.pixel(x, y)) for y in range(line[1], line[3]))]
            return shot.region((inked[-1] - 50, line[1], inked[-1] + 1, line[3])) if inked else None

        one = shown()
        self.program.keys("plus")
        wait_until(lambda: shown() != one, "+ to change the speed")
        two = shown()
        self.program.keys("equal")
        wait_until(lambda: shown() not in (one, two), "= to change the speed")
        self.program.keys("minus")
        wait_until(lambda: shown() == two, "- to halve the speed to 2x")
        self.program.keys("minus")
        wait_until(lambda: shown() == one, "- to halve the speed to 1x")
        # Below 1x the speed wraps to 16x, and above 16x back to 1x.
        self.program.keys("minus")
        wait_until(lambda: shown() not in (None, one, two), "- to wrap the speed to 16x")
        self.program.keys("plus")
        wait_until(lambda: shown() == one, "+ to wrap the speed to 1x")

    def test_the_key_list_shows_on_h_and_f1_and_escape_closes_the_innermost_first(self):
        learning, inspector = panel_areas(WIDTH, HEIGHT)
        text = (0, HEIGHT - 133, 340, HEIGHT)
        self.program.click("respawn")
        before, ladybug = self.pause_with_a_lone_ladybug((learning, inspector, text, BOX_AREA))
        self.assertFalse(self.key_list_shown(before))
        for key in ("h", "F1"):
            with self.subTest(key=key):
                self.program.keys(key)
                wait_until(self.key_list_shown, "the key list on " + key)
                self.keep_screenshot(self.steady_shot(), "keys")
                self.program.keys(key)
                wait_until(lambda: self.steady_shot().data == before.data, "the key list to go on " + key)

        self.program.keys("g")
        self.program.click_at(*ladybug)
        self.program.keys("h")
        wait_until(lambda: self.key_list_shown() and min(
            changed_share(before, self.screen.shot(), panel) for panel in (learning, inspector)) > 0.9,
            "the key list, the learning panel and the inspector")
        # One Escape each: the key list, then the inspector, then the learning panel, then the run.
        self.program.keys("Escape")
        wait_until(lambda: not self.key_list_shown(), "Escape to close the key list")
        self.assertGreater(changed_share(before, self.steady_shot(), inspector), 0.9, "the inspector closed too")
        self.program.keys("Escape")
        wait_until(lambda: changed_share(before, self.screen.shot(), inspector) < 0.1, "Escape to close the inspector")
        self.assertGreater(changed_share(before, self.steady_shot(), learning), 0.9, "the learning panel closed too")
        self.program.keys("Escape")
        wait_until(lambda: changed_share(before, self.screen.shot(), learning) < 0.1, "Escape to close the panel")
        self.assert_still_running()
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

    def tooltip_pixels(self, button):
        x, y = BUTTONS[button]
        # Beside the pointer, in the field next to the column, or left of it for the right column.
        area = (max(0, x - 420), max(0, y - 40), min(WIDTH, x + SIDE + 420), min(HEIGHT, y + SIDE + 60))
        return self.screen.shot().count(area, lambda p: p == TOOLTIP_FILL)

    def test_a_pointer_resting_on_a_button_shows_its_name_until_a_press(self):
        for button in ("more_hazard", "pause"):
            with self.subTest(button=button):
                x, y = BUTTONS[button]
                self.screen.xdotool("mousemove", x + 35, y + 35)
                wait_until(lambda: self.tooltip_pixels(button) > 300, "the name of " + button)
                self.screen.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
                wait_until(lambda: self.tooltip_pixels(button) == 0, "the name to go with the pointer")
        # A click hides it, and it stays hidden while the pointer rests where it clicked.
        self.program.click("more_hazard")
        wait_until(lambda: self.rim_pixels() > 100, "the hazard of the click")
        time.sleep(1.5)
        self.assertEqual(self.tooltip_pixels("more_hazard"), 0)
        self.assertEqual(self.screen.shot().count(FIELD, lambda p: p == TOOLTIP_FILL), 0)


class FieldZoomTest(ProgramCase):
    """The mouse wheel zooms the field about the pointer, a right-button drag moves it, Home shows
    it whole again; the toolbar stays where it is throughout."""

    def misplaced_buttons(self, shot):
        """The buttons that `shot` does not show where they stand, pixel for pixel where their
        pictures are opaque (the field shows through the rest); the world is paused."""
        pictures = dict(FIRST_PICTURES, pause="play.png")
        return [button for button, picture in pictures.items()
                if not harness.shows_picture(self.screen, self.folder, button, picture, shot)]

    def red_near(self, shot, point, radius=60):
        x, y = point
        return shot.count((x - radius, y - radius, x + radius, y + radius), harness.is_ladybug_red)

    def test_the_wheel_zooms_about_the_pointer_a_right_drag_moves_the_field_and_home_shows_it_whole(self):
        learning, inspector = panel_areas(WIDTH, HEIGHT)
        # The ladybug stands clear of the edges, so the wheel zooms about it without the field's edge
        # pushing it aside.
        whole, ladybug = self.pause_with_a_lone_ladybug((TEXT_AREA, learning, inspector))
        self.screen.xdotool("mousemove", *ladybug)
        for _ in range(3):
            self.screen.xdotool("click", 4)
        # Three notches, almost 2x: the ladybug under the pointer stays under it, drawn bigger.
        wait_until(lambda: self.red_near(self.screen.shot(), ladybug) > 2.5 * self.red_near(whole, ladybug),
                   "the ladybug under the pointer drawn bigger")
        zoomed = self.steady_shot()
        self.keep_screenshot(zoomed, "zoomed")
        self.assertEqual(self.misplaced_buttons(whole), [])
        self.assertEqual(self.misplaced_buttons(zoomed), [], "the toolbar moved with the field")
        self.assertGreater(zoomed.count(TEXT_AREA, is_text_ink), 500, "the status text")

        # A right-button drag on the field moves the picture with it, the toolbar not.
        x, y = ladybug
        self.screen.xdotool("mousedown", 3, "mousemove", x + 30, y + 20, "mousemove", x + 60, y + 40, "mouseup", 3)
        wait_until(lambda: self.red_near(self.screen.shot(), (x + 60, y + 40)) > 2.5 * self.red_near(whole, ladybug),
                   "the zoomed ladybug dragged along with the pointer")
        dragged = self.steady_shot()
        self.assertNotEqual(dragged.region(FIELD_AREAS[0]), zoomed.region(FIELD_AREAS[0]))
        self.assertEqual(self.misplaced_buttons(dragged), [])

        # The wheel the other way and Home: the whole field, as before, to the pixel.
        self.screen.xdotool("click", 5)
        wait_until(lambda: self.screen.shot().data != dragged.data, "the wheel down to zoom out")
        self.program.keys("Home")
        wait_until(lambda: self.steady_shot().data == whole.data, "Home to show the whole field as before")

        # A right click on a button still presses it.
        self.program.click("respawn", mouse_button=3)
        wait_until(lambda: self.shows_picture("respawn", "respwan_food_on.png"), "the respawning picture")
        self.assert_still_running()

    def test_f_keeps_the_inspected_ladybug_in_the_middle_of_the_zoomed_field_as_it_moves(self):
        learning, inspector = panel_areas(WIDTH, HEIGHT)
        # Far enough from the field's edges for a view of a sixth of it to stay centred on the
        # ladybug while it runs for a moment (at most 200 px a second).
        edges = ((0, 0, 300, HEIGHT), (WIDTH - 300, 0, WIDTH, HEIGHT), (0, 0, WIDTH, 200), (0, HEIGHT - 200, WIDTH, HEIGHT))
        whole, ladybug = self.pause_with_a_lone_ladybug((TEXT_AREA, learning, inspector) + edges)
        alone = self.red_near(whole, ladybug)
        self.program.click_at(*ladybug)
        wait_until(lambda: changed_share(whole, self.screen.shot(), inspector) > 0.9, "the inspector")
        middle = (WIDTH // 2, HEIGHT // 2)
        # Eight notches (6x) about a point away from the ladybug, then F brings it to the middle.
        self.screen.xdotool("mousemove", WIDTH // 2 - 200, HEIGHT // 2 + 150)
        for _ in range(8):
            self.screen.xdotool("click", 4)
        self.program.keys("f")
        wait_until(lambda: self.red_near(self.screen.shot(), middle) > 3 * alone, "the ladybug drawn big in the middle")
        followed = self.steady_shot()
        self.keep_screenshot(followed, "followed")

        # Running for a moment, the ladybug moves over the field (6 window pixels a field pixel)
        # and stays in the middle of the window while the rest moves.
        self.program.click("pause")
        clicked = time.monotonic()
        moved = False
        while time.monotonic() - clicked < 0.8:
            shot = self.screen.shot()
            self.assertGreater(self.red_near(shot, middle), 3 * alone, "the followed ladybug left the middle")
            moved = moved or shot.region(FIELD_AREAS[0]) != followed.region(FIELD_AREAS[0])
        self.assertTrue(moved, "the world ran")
        self.program.keys("Home")
        # At 1x no ladybug fills the middle's square as the zoomed one did.
        wait_until(lambda: self.red_near(self.screen.shot(), middle) < 2.5 * alone, "Home to show the whole field")
        self.assert_still_running()


class FieldMouseTest(ProgramCase):
    """The mouse puts food on the field with Ctrl held."""

    def test_a_ctrl_click_puts_food_where_it_is_and_the_status_text_counts_it(self):
        self.pause()
        before = self.steady_shot()
        # In the field's middle, clear of the toolbar, the panels and the status text.
        point = (WIDTH // 2 - 100, HEIGHT // 2 - 100)
        self.screen.xdotool("mousemove", *point, "keydown", "ctrl", "click", 1, "keyup", "ctrl")
        wait_until(lambda: self.screen.shot().region(COUNT_LINES) != before.region(COUNT_LINES),
                   "the food count to change after a Ctrl+click")
        shown = self.steady_shot()
        # Only the new food item at the point and the count changed: the world stays paused.
        self.assertEqual([p for p in shown.changes(before) if not (near(p, point, 16) or inside(COUNT_LINES, p))],
                         [])
        self.assertGreater(len(shown.changes(before, (point[0] - 12, point[1] - 12, point[0] + 12, point[1] + 12))),
                           50, "the food item's picture at the click")
        # One item more: the less-food button takes the newest away, and the count is as before.
        self.program.click("less_food")
        wait_until(lambda: self.screen.shot().region(COUNT_LINES) == before.region(COUNT_LINES),
                   "the food count as before after the less-food button")
        self.assert_still_running()


class SingleStepTest(ProgramCase):
    """While paused, '.' advances the world by one step and N to its generation's end; the CSV of
    --csv gets a row as each generation ends."""

    ARGUMENTS = ("--csv", "{folder}/generations.csv")

    def generations(self):
        with open(self.program.path("generations.csv")) as f:
            return sum(1 for _ in f) - 1

    def test_while_paused_a_period_runs_one_step_and_n_the_rest_of_the_generation(self):
        self.pause()
        before = self.steady_shot()
        ended = self.generations()
        self.program.keys("period")
        wait_until(lambda: self.screen.shot().region(FIELD_AREAS[0]) != before.region(FIELD_AREAS[0]),
                   "the ladybugs to move one step")
        stepped = self.steady_shot()
        # One step only: the world stays paused, still and in its generation.
        time.sleep(QUIET)
        self.assertEqual(self.screen.shot().data, stepped.data, "the world moved on after its step")
        self.assertEqual(self.generations(), ended)
        self.assertTrue(self.shows_picture("pause", "play.png"))

        self.program.keys("n")
        wait_until(lambda: self.generations() == ended + 1, "the generation to end after N")
        after = self.steady_shot()
        time.sleep(QUIET)
        self.assertEqual(self.screen.shot().data, after.data, "the world ran on past its generation's end")
        self.assertEqual(self.generations(), ended + 1)
        self.assertTrue(self.shows_picture("pause", "play.png"))
        self.assert_still_running()


class FirstStartTest(ProgramCase):
    """The first start of the program for a user: a one-line hint that fades."""

    FIRST_START = True

    def hint_pixels(self):
        return self.screen.shot().count(HINT_AREA, lambda p: p == HINT_FILL)

    def test_the_first_start_shows_a_hint_that_fades_and_the_next_start_does_not(self):
        wait_until(lambda: self.hint_pixels() > 2000, "the first-start hint")
        self.keep_screenshot(self.screen.shot(), "first-start")
        wait_until(lambda: self.hint_pixels() == 0, "the hint to fade out")
        self.assertTrue(os.path.exists(os.path.join(self.home, "config", "vivarium", "started-before")))
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())

        again = RunningProgram(self.folder, self.screen, cwd=self.elsewhere,
                               env=dict(self.screen.env, XDG_CONFIG_HOME=os.path.join(self.home, "config")))
        self.addCleanup(again.stop)
        # The hint would show from the first frame on.
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            self.assertEqual(self.hint_pixels(), 0, "a hint at the second start")


class HelpWithoutBrowserTest(ProgramCase):
    """The help button where no browser opens the page (xdg-open ends with status 3)."""

    CONSOLE = False
    OPENER_STATUS = 3

    def test_the_help_button_says_in_the_window_where_the_page_is(self):
        self.program.click("help")
        wait_until(lambda: fill_pixels(self.screen.shot(), NOTICE_AREA, FAILURE_FILL) > 5000, "the notice of the help page")
        page = self.program.path("help.html")
        with open(os.path.join(self.home, "bin", "xdg-open.asked")) as f:
            self.assertEqual(f.read(), page + "\n")
        wait_until(lambda: "Could not open the help page %s\n" % page in self.program.err.text(), "the console line")
        self.assert_still_running()


class HelpWithBrowserTest(ProgramCase):
    """The help button where a browser opens the page (xdg-open ends with status 0)."""

    CONSOLE = False
    OPENER_STATUS = 0

    def test_the_help_button_shows_no_notice_when_the_page_opens(self):
        self.program.click("help")
        wait_until(lambda: os.path.exists(os.path.join(self.home, "bin", "xdg-open.asked")), "the opener to be asked")
        deadline = time.monotonic() + QUIET
        while time.monotonic() < deadline:
            self.assertEqual(fill_pixels(self.screen.shot(), NOTICE_AREA, FAILURE_FILL), 0)
        self.assertEqual(self.program.err.text(), "")


class ResettingScreenTest(unittest.TestCase):
    """A screen whose server resets as its last client leaves (Xvfb as xvfb-run starts it)."""

    # A connection that comes while the server resets is turned away: when the display check
    # closed its own, the window's came right after it, and one start in three or four ended
    # there. A dozen starts show that most times.
    STARTS = 12

    def test_the_window_opens_although_the_display_check_came_first(self):
        screen = VirtualScreen(resets=True)
        self.addCleanup(screen.stop)
        folder, home, env = program_of_its_own(self, screen)
        for start in range(self.STARTS):
            with self.subTest(start=start):
                program = RunningProgram(folder, screen, cwd=folder, env=env, console=False)
                try:
                    self.assertTrue(program.running(), program.err.text())
                finally:
                    program.stop()


class NoDisplayTest(unittest.TestCase):
    """The program started where it cannot open a window."""

    def run_program(self, env):
        done = subprocess.run([harness.PROGRAM], env=without_leak_checks(env), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=PATIENCE)
        return done.returncode, done.stdout, done.stderr

    def assert_refused(self, env, reason):
        status, out, err = self.run_program(env)
        self.assertEqual(status, 1, err)
        self.assertEqual(out, "")
        self.assertTrue(err.startswith(NO_DISPLAY) and err.endswith("\n") and err.count("\n") == 1, repr(err))
        self.assertIn(reason, err)

    def test_without_a_display_the_program_says_so_in_one_line_and_ends_with_status_1(self):
        unset = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        # A display number that no server has taken.
        number = next(n for n in range(4000, 5000) if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                      and not os.path.exists("/tmp/.X%d-lock" % n))
        for name, env, reason in (("DISPLAY unset", unset, "DISPLAY is not set"),
                                  ("DISPLAY empty", dict(unset, DISPLAY=""), "DISPLAY is not set"),
                                  ("no server", dict(unset, DISPLAY=":%d" % number),
                                   "the X display ':%d' cannot be opened" % number)):
            with self.subTest(name):
                self.assert_refused(env, reason)

    def test_a_server_that_refuses_the_program_ends_it_with_status_1(self):
        # A server that wants a key which the program is not given.
        keys = tempfile.mkdtemp(prefix="vivarium-e2e-auth-")
        self.addCleanup(shutil.rmtree, keys, True)
        key_file = os.path.join(keys, "Xauthority")
        screen = VirtualScreen(key_file=key_file)
        self.addCleanup(screen.stop)
        env = dict(screen.env, XAUTHORITY=os.path.join(keys, "none"))
        self.assert_refused(env, "the X display '%s' cannot be opened: " % screen.display)


def png_size(path):
    """The width and height a PNG file's header gives; None for another kind of file."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def video_facts(path):
    """What ffprobe reads of a video: its codec, width, height and length in seconds; None when it
    reads no video there (yet)."""
    done = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                           "stream=codec_name,width,height:format=duration", "-of", "default=nw=1", path],
                          capture_output=True, text=True, timeout=PATIENCE)
    facts = dict(line.split("=", 1) for line in done.stdout.split() if "=" in line)
    if done.returncode != 0 or not {"codec_name", "width", "height", "duration"} <= facts.keys():
        return None
    return facts["codec_name"], int(facts["width"]), int(facts["height"]), float(facts["duration"])


class PicturesTest(ProgramCase):
    """What a user keeps of a run: a picture of the window (F12), the learning chart (C), and a
    video started and ended with F9, all in ~/Pictures/Vivarium."""

    def kept(self, ending):
        folder = os.path.join(self.home, "Pictures", "Vivarium")
        if not os.path.isdir(folder):
            return []
        # A file still being written has a temporary name or is still empty.
        return sorted(os.path.join(folder, name) for name in os.listdir(folder)
                      if name.endswith(ending) and os.path.getsize(os.path.join(folder, name)) > 0)

    def test_f12_saves_the_window_and_c_the_learning_chart_as_pictures(self):
        self.program.keys("F12")
        wait_until(lambda: self.kept(".png"), "a picture in ~/Pictures/Vivarium")
        [picture] = self.kept(".png")
        self.assertRegex(os.path.basename(picture), r"^vivarium-\d{4}-\d{2}-\d{2}-\d{6}\.png$")
        wait_until(lambda: png_size(picture) == (WIDTH, HEIGHT), "a PNG of the whole window")

        # C does nothing without the learning panel; with it, the chart as a drawing and a picture.
        self.program.keys("c")
        time.sleep(QUIET)
        self.assertEqual(self.kept(".svg"), [])
        self.program.keys("g", "c")
        wait_until(lambda: self.kept(".svg") and len(self.kept(".png")) == 2, "the chart's SVG and PNG")
        [drawing] = self.kept(".svg")
        chart = drawing[:-4] + ".png"
        self.assertIn(chart, self.kept(".png"))
        wait_until(lambda: png_size(chart) == (440, 320), "a PNG of the learning panel")
        with open(drawing) as f:
            svg = f.read()
        ElementTree.fromstring(svg)
        self.assertIn("pursuit efficiency", svg)
        self.assert_still_running()

    def test_f9_starts_and_ends_a_video_that_ffprobe_reads(self):
        self.program.keys("F9")
        wait_until(lambda: self.kept(".mp4"), "the video to begin")
        began = time.monotonic()
        time.sleep(3.0)
        self.program.keys("F9")
        recorded = time.monotonic() - began
        [video] = self.kept(".mp4")
        wait_until(lambda: video_facts(video), "the video to be complete")
        codec, width, height, seconds = video_facts(video)
        self.assertEqual((codec, width, height), ("h264", WIDTH, HEIGHT))
        # As long as the recording took in real time, whatever the window drew meanwhile (a slow
        # frame or two may fall at either end).
        self.assertGreater(seconds, recorded - 1.0, "frames at a steady rate of real time")
        self.assert_still_running()


class RecordingTest(ProgramCase):
    """`vivarium --record FILE` records from the start until the program ends."""

    ARGUMENTS = ("--record", "{home}/run.mp4")

    def test_the_video_of_the_command_line_is_complete_when_the_program_ends(self):
        time.sleep(2.0)
        self.program.keys("Escape")
        self.assertEqual(self.program.wait_for_exit(), 0, self.program.err.text())
        facts = video_facts(os.path.join(self.home, "run.mp4"))
        self.assertIsNotNone(facts, "ffprobe reads the video")
        codec, width, height, seconds = facts
        self.assertEqual((codec, width, height), ("h264", WIDTH, HEIGHT))
        self.assertGreater(seconds, 1.5)


class RecordRefusalTest(unittest.TestCase):
    """`--record` refused before any window opens."""

    def test_without_ffmpeg_or_onto_an_existing_file_the_program_says_so_and_ends_with_status_2(self):
        home = tempfile.mkdtemp(prefix="vivarium-e2e-home-")
        self.addCleanup(shutil.rmtree, home, True)
        video = os.path.join(home, "other.mp4")
        earlier = os.path.join(home, "earlier.mp4")
        with open(earlier, "w") as f:
            f.write("an earlier video\n")
        cases = (("without ffmpeg", video, dict(os.environ, PATH="/nonexistent"),
                  "vivarium: --record: recording a video needs ffmpeg, which is not installed"),
                 ("onto a file", earlier, os.environ,
                  "vivarium: --record '%s' exists; a video never replaces a file" % earlier))
        for name, file, env, said in cases:
            with self.subTest(name):
                done = subprocess.run([harness.PROGRAM, "--record", file],
                                      env=without_leak_checks(env), stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True, timeout=PATIENCE)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertTrue(done.stderr.startswith(said) and done.stderr.count("\n") == 1, done.stderr)
                self.assertFalse(os.path.exists(video))
                with open(earlier) as f:
                    self.assertEqual(f.read(), "an earlier video\n")


class AutoSaveHistoryTest(unittest.TestCase):
    """Sessions one after another, each past its generation 50, each keeping its automatic save."""

    SESSIONS = 3

    def test_three_sessions_that_pass_generation_50_leave_three_saved_populations(self):
        screen = VirtualScreen()
        self.addCleanup(screen.stop)
        folder, home, env = program_of_its_own(self, screen)
        # A population at generation 49: the first generation to end is the 50th.
        start = os.path.join(home, "at-49.txt")
        with open(start, "w") as f:
            f.write("Generations:\n49\nGenome length:\n65\n" + "".join(
                "Chromosome: %d\n%s\n" % (i, " ".join(format((i * 7 + j) % 19 - 9.5, ".6g") for j in range(65)))
                for i in range(20)))
        history = os.path.join(folder, "autosaves")
        for session in range(self.SESSIONS):
            with self.subTest(session=session):
                program = RunningProgram(folder, screen, cwd=home, env=env, arguments=["--speed", "16", start])
                try:
                    wait_until(lambda: "Population automatically saved on 'auto.txt' file." in program.out.text(),
                               "the automatic save of generation 50", patience=120)
                    wait_until(lambda: len(os.listdir(history)) == session + 1, "the session's file in autosaves")
                    program.keys("Escape")
                    self.assertEqual(program.wait_for_exit(), 0, program.err.text())
                finally:
                    program.stop()
        kept = sorted(os.listdir(history))
        self.assertEqual(len(kept), self.SESSIONS, kept)
        for name in kept:
            self.assertRegex(name, r"^auto-\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?\.txt$")
            with open(os.path.join(history, name)) as f:
                self.assertTrue(f.read().startswith("Generations:\n50\n"), name)
        with open(os.path.join(folder, "auto.txt")) as f:
            newest = f.read()
        self.assertIn(newest, [open(os.path.join(history, name)).read() for name in kept])


if __name__ == "__main__":
    harness.main()
