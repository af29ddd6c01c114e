#!/usr/bin/env python3
"""Checks that every relative link and picture of the README and the guides in docs/ resolves: the
file exists, and an anchor (#...) names a heading of that file as the project's host renders it."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LINK = re.compile(r"!?\[(?:[^\]]|\][^(])*?\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^\s*```")


def documents():
    yield os.path.join(ROOT, "README.md")
    docs = os.path.join(ROOT, "docs")
    for name in sorted(os.listdir(docs)):
        if name.endswith(".md"):
            yield os.path.join(docs, name)


def prose(path):
    """The lines of `path` outside fenced code blocks, with their numbers."""
    inside = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if FENCE.match(line):
                inside = not inside
                continue
            if not inside:
                yield number, line


def anchor(heading):
    """The anchor a heading gets: lower case, punctuation but hyphens dropped, spaces as hyphens."""
    text = re.sub(r"`|\*", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    seen = {}
    found = set()
    for _, line in prose(path):
        heading = re.match(r"^#{1,6}\s+(.*)$", line)
        if heading:
            name = anchor(heading.group(1))
            count = seen.get(name, 0)
            found.add(name if count == 0 else "%s-%d" % (name, count))
            seen[name] = count + 1
    return found


def broken_links():
    broken = []
    for path in documents():
        for number, line in prose(path):
            for target in LINK.findall(line):
                if re.match(r"^[a-z]+:", target):
                    continue
                file_part, _, fragment = target.partition("#")
                resolved = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                where = "%s:%d: %s" % (os.path.relpath(path, ROOT), number, target)
                if not os.path.exists(resolved):
                    broken.append(where + " (no such file)")
                elif fragment and resolved.endswith(".md") and fragment not in anchors(resolved):
                    broken.append(where + " (no such heading)")
    return broken


if __name__ == "__main__":
    faults = broken_links()
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)
