#!/usr/bin/env python3
"""Runs the command blocks (```sh) of the README and the guides in docs/ as written, each in a
fresh folder that holds a `build/` of the built programs and the project's scripts, so that what
a block writes stays there. A block that cannot run here (one that installs, opens the window,
needs a cluster, or runs for minutes) says why on the line before it:
    <!-- docs-check: not run (the reason) -->
Usage: run_commands.py --build BUILD_DIR [--list]"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

from check_links import ROOT, documents

SKIP = re.compile(r"<!--\s*docs-check:\s*not run\s*\((.+)\)\s*-->")
# What a block may take here: the short ones are lab runs of a few seconds.
PATIENCE = 300
# The project's folders a command may name, besides build/.
SOURCES = ("scripts", "bench", "tests", "docs", "fuzz")


def blocks(path):
    """(line number, text, reason not to run or None) of every ```sh block of `path`."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    number = 0
    while number < len(lines):
        if lines[number].strip() == "```sh":
            start = number
            body = []
            number += 1
            while number < len(lines) and lines[number].strip() != "```":
                body.append(lines[number])
                number += 1
            before = lines[start - 1] if start > 0 else ""
            skip = SKIP.search(before)
            found.append((start + 1, "\n".join(body) + "\n", skip.group(1) if skip else None))
        number += 1
    return found


def folder_with_build(build):
    """A fresh folder with build/ holding links to what the build made, and the project's folders."""
    folder = tempfile.mkdtemp(prefix="vivarium-docs-")
    own = os.path.join(folder, "build")
    os.mkdir(own)
    for name in ("vivarium", "vivarium-lab", "Images", "fonts", "help.html"):
        if os.path.exists(os.path.join(build, name)):
            os.symlink(os.path.join(build, name), os.path.join(own, name))
    for name in SOURCES:
        os.symlink(os.path.join(ROOT, name), os.path.join(folder, name))
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--list", action="store_true")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    failures = 0
    ran = 0
    for path in documents():
        where = os.path.relpath(path, ROOT)
        for number, text, reason in blocks(path):
            if reason:
                print("%s:%d: not run (%s)" % (where, number, reason))
                continue
            if options.list:
                print("%s:%d: runs" % (where, number))
                continue
            folder = folder_with_build(build)
            try:
                done = subprocess.run(["bash", "-euo", "pipefail", "-c", text], cwd=folder, capture_output=True,
                                      text=True, timeout=PATIENCE)
                status = done.returncode
                said = done.stdout[-2000:] + done.stderr[-2000:]
            except subprocess.TimeoutExpired:
                status, said = "timeout", ""
            finally:
                shutil.rmtree(folder, ignore_errors=True)
            ran += 1
            print("%s:%d: %s" % (where, number, "ran" if status == 0 else "FAILED (%s)" % status))
            if status != 0:
                failures += 1
                print(text + said)
    if not options.list and ran == 0:
        print("no command block ran")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
