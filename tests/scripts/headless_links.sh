#!/usr/bin/env bash
# The lab runs on machines without X or GL libraries: its executable needs none of the window's
# shared libraries, and the simulation's libraries hold nothing of the graphics library's sprites
# or textures. The window program and the ui library are looked at the same way and must show
# what the others may not, so that a check that finds nothing is known to look in the right place.
# Usage: headless_links.sh LAB WINDOW_PROGRAM UI_LIBRARY HEADLESS_LIBRARY...
set -uo pipefail
lab=$1 window=$2 ui=$3
shift 3

windowLibraries='lib(sfml-graphics|sfml-window|GL|X11)\.so'
pictureSymbols='sf::(Sprite|Texture)\b'
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs a listing command (ldd or nm -C) on a file into `listed`; a failure of the command counts.
list() {
  if ! listed=$("$@" 2>&1); then
    fail "$*: $listed"
    return 1
  fi
}

if list ldd "$lab"; then
  found=$(grep -E "$windowLibraries" <<<"$listed")
  [ -z "$found" ] || fail "$(basename "$lab") needs window libraries:"$'\n'"$found"
fi
if list ldd "$window"; then
  for needed in sfml-graphics sfml-window X11; do
    grep -qE "lib$needed\.so" <<<"$listed" || fail "the window program does not list lib$needed: is ldd answering?"
  done
fi

for library in "$@"; do
  if list nm -C "$library"; then
    found=$(grep -E "$pictureSymbols" <<<"$listed" | sort -u | head -5)
    [ -z "$found" ] || fail "$(basename "$library") refers to the graphics library's pictures:"$'\n'"$found"
  fi
done
if list nm -C "$ui"; then
  grep -qE "$pictureSymbols" <<<"$listed" || fail "$(basename "$ui") shows no sprite symbol: is nm answering?"
fi

[ "$failures" -eq 0 ] || exit 1
echo "the lab and the simulation's libraries need no window"
