#!/usr/bin/env bash
# Configures and builds the project into a build folder (default: build/), quietly.
# Usage: scripts/build.sh [build-dir] [extra cmake options...]
# With VIVARIUM_TARGET set, builds only that target (and what it needs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
cmake -S "$root" -B "$build" "$@" >/dev/null
# Only the progress lines are dropped; with pipefail the build's own failure ends the script.
cmake --build "$build" ${VIVARIUM_TARGET:+--target "$VIVARIUM_TARGET"} --parallel "$(nproc)" -- --no-print-directory |
  { grep -vE '^\[ *[0-9]+%\]|^Consolidate|^Scanning' || true; }
