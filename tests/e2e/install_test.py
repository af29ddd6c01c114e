#!/usr/bin/env python3
"""`cmake --install` of the build that made the program, and where it installs by default.

Usage: install_test.py --program PATH/TO/vivarium --cmake CMAKE [unittest arguments]
       install_test.py --list   (the tests, one Class.test_name a line)
InstallTest writes the build folder's install_manifest.txt (and puts the user's back): it must not
run beside another test that installs from the same build.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import (FIRST_PICTURES, PATIENCE, SAVE_PROMPT, RunningProgram, VirtualScreen, wait_for_pictures,
                     started_before, wait_until, without_leak_checks)


class InstallTest(unittest.TestCase):
    """`cmake --install` of the build that made the program, into a fresh prefix with a space in its
    path, then the installed command started, and the installation removed again."""

    def setUp(self):
        self.build = os.path.dirname(os.path.abspath(harness.PROGRAM))
        self.source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.prefix = tempfile.mkdtemp(prefix="vivarium e2e prefix-")
        self.addCleanup(shutil.rmtree, self.prefix, True)
        # The list of installed files in the build folder is the user's: it is put back as it was.
        manifest = os.path.join(self.build, "install_manifest.txt")
        if os.path.exists(manifest):
            with open(manifest, "rb") as f:
                users = f.read()

            def put_back():
                with open(manifest, "wb") as f:
                    f.write(users)
            self.addCleanup(put_back)
        else:
            self.addCleanup(lambda: os.path.exists(manifest) and os.remove(manifest))
        done = subprocess.run([harness.CMAKE, "--install", self.build, "--prefix", self.prefix], capture_output=True, text=True,
                              timeout=PATIENCE)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.manifest = os.path.join(self.prefix, "manifest.txt")
        shutil.copy(manifest, self.manifest)

    def at(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_an_install_puts_the_program_its_command_and_menu_entry_in_place_and_it_starts(self):
        folder = self.at("lib", "vivarium")
        program = os.path.join(folder, "vivarium")
        command = self.at("bin", "vivarium")
        entry = self.at("share", "applications", "vivarium.desktop")
        icons = [self.at("share", "icons", "hicolor", "scalable", "apps", "vivarium.svg"),
                 self.at("share", "icons", "hicolor", "128x128", "apps", "vivarium.png")]

        lab = os.path.join(folder, "vivarium-lab")
        lab_command = self.at("bin", "vivarium-lab")
        # The program's folder, as the build has it, with the lab beside the program.
        expected = {program, lab, os.path.join(folder, "help.html"), command, lab_command, entry} | set(icons)
        for extra in ("Images", "fonts"):
            for name in os.listdir(os.path.join(self.build, extra)) if os.path.isdir(os.path.join(self.build, extra)) else []:
                expected.add(os.path.join(folder, extra, name))
                with open(os.path.join(self.build, extra, name), "rb") as built, \
                        open(os.path.join(folder, extra, name), "rb") as installed:
                    self.assertEqual(built.read(), installed.read(), name)
        self.assertTrue(os.path.exists(os.path.join(folder, "fonts", "DejaVuSans.ttf")), "the status text's font")
        self.assertTrue(os.access(program, os.X_OK))
        with open(self.manifest) as f:
            self.assertEqual({line for line in f.read().split("\n") if line}, expected)

        # The commands are links to the program and the lab; the menu entry starts the program's.
        self.assertTrue(os.path.islink(command))
        self.assertEqual(os.path.realpath(command), os.path.realpath(program))
        self.assertTrue(os.path.islink(lab_command))
        self.assertEqual(os.path.realpath(lab_command), os.path.realpath(lab))
        # The installed lab runs from anywhere, and its training saves where it is told.
        trained = os.path.join(self.prefix, "trained.txt")
        done = subprocess.run([lab_command, "--generations", "2", "--seed", "3", "--save", trained],
                              capture_output=True, text=True, timeout=PATIENCE, env=without_leak_checks(os.environ))
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertTrue(os.path.exists(trained))
        with open(entry) as f:
            fields = dict(line.split("=", 1) for line in f.read().split("\n") if "=" in line)
        self.assertEqual(fields["Exec"], '"%s"' % command)
        self.assertEqual((fields["Type"], fields["Icon"], fields["Terminal"]), ("Application", "vivarium", "false"))
        if shutil.which("desktop-file-validate"):
            checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True, timeout=60)
            self.assertEqual((checked.returncode, checked.stdout), (0, ""), checked.stderr)

        # Started by the command from elsewhere, it finds its pictures and saves into its folder.
        screen = VirtualScreen()
        self.addCleanup(screen.stop)
        elsewhere = tempfile.mkdtemp(prefix="vivarium-e2e-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        home = tempfile.mkdtemp(prefix="vivarium-e2e-home-")
        self.addCleanup(shutil.rmtree, home, True)
        started = RunningProgram(folder, screen, cwd=elsewhere, env=started_before(screen.env, home), command=command)
        self.addCleanup(started.stop)
        wait_for_pictures(screen, folder, FIRST_PICTURES, started.window)
        started.run_dialogue("save", SAVE_PROMPT, "mine.txt")
        wait_until(lambda: os.path.exists(os.path.join(folder, "mine.txt")), "the saved file in the program's folder")
        started.keys("Escape")
        self.assertEqual(started.wait_for_exit(), 0, started.err.text())

        # Removing it takes every installed file and keeps the user's own.
        done = subprocess.run(["bash", os.path.join(self.source, "scripts", "uninstall.sh"), self.manifest],
                              capture_output=True, text=True, timeout=PATIENCE)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, "Kept %s: it holds files of yours (saved populations).\n" % folder)
        self.assertEqual([path for path in expected if os.path.lexists(path)], [])
        self.assertEqual(os.listdir(folder), ["mine.txt"])


class InstallPrefixTest(unittest.TestCase):
    """Where `cmake --install` puts the program unless told otherwise."""

    def configure(self, build, *options):
        """Configures the project (without tests) into `build` for a user whose home is `self.home`;
        returns the install prefix that the cache then holds."""
        done = subprocess.run([harness.CMAKE, "-S", self.source, "-B", build, "-DVIVARIUM_BUILD_TESTS=OFF"] + list(options),
                              env=dict(os.environ, HOME=self.home), capture_output=True, text=True, timeout=PATIENCE)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            return next(line.split("=", 1)[1] for line in f.read().split("\n")
                        if line.startswith("CMAKE_INSTALL_PREFIX:"))

    def test_the_user_s_own_local_folder_unless_another_prefix_is_chosen(self):
        self.source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.home = tempfile.mkdtemp(prefix="vivarium-e2e-home-")
        self.addCleanup(shutil.rmtree, self.home, True)
        local = os.path.join(self.home, ".local")
        for name, options, prefix in (("by default", [], local),
                                      ("chosen", ["-DCMAKE_INSTALL_PREFIX=/opt/vivarium"], "/opt/vivarium"),
                                      ("chosen to be the system's", ["-DCMAKE_INSTALL_PREFIX=/usr/local"], "/usr/local")):
            with self.subTest(name):
                build = os.path.join(self.home, "build " + name)
                self.assertEqual(self.configure(build, *options), prefix)
                # Configuring again keeps it.
                self.assertEqual(self.configure(build), prefix)
        with self.subTest("a build folder from before there was an installation"):
            build = os.path.join(self.home, "build chosen to be the system's")
            self.assertEqual(self.configure(build, "-UVIVARIUM_INSTALL_PREFIX_CHOSEN"), local)


if __name__ == "__main__":
    harness.main()
