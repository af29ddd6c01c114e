#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, display tests under a virtual
# screen. With SANITIZE=1 it builds into build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, and any report fails the run. With TSAN=1 it builds into build-tsan/
# with ThreadSanitizer and runs the tests that start threads: the world step's, the sweeps'
# and the lab's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" --test

if [ "${TSAN:-0}" = 1 ]; then
  build=$root/build-tsan
  options=(-DVIVARIUM_TSAN=ON -DCMAKE_BUILD_TYPE=Debug)
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
elif [ "${SANITIZE:-0}" = 1 ]; then
  build=$root/build-sanitize
  options=(-DVIVARIUM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  build=$root/build
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
bash "$root/scripts/build.sh" "$build" -DVIVARIUM_BUILD_TESTS=ON "${options[@]}"
cd "$build"
# -noreset: the screen must not reset when a test's last connection closes while the next one opens.
screen=(xvfb-run -a -s "-screen 0 1920x1080x24 -noreset")
if [ "${TSAN:-0}" = 1 ]; then
  # The tests whose code starts threads; the lab's runs start them in the world step, a video and an
  # automatic save their writers.
  ctest --output-on-failure --timeout 900 -j 2 -R 'ThreadedStep|StepWorkers|SimulationIndependence|Sweep|ParallelRuns|LabRun|Fingerprint|VideoPipe|BackgroundWriter' -LE 'e2e|soak'
elif [ "${SANITIZE:-0}" = 1 ]; then
  # The X and OpenGL libraries keep memory to the end of the process and unload their drivers
  # before LeakSanitizer looks, so leaks are checked in the tests that open no window.
  "${screen[@]}" ctest --output-on-failure --timeout 900 -j 2 -E Display -LE 'e2e|soak'
  ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 "${screen[@]}" ctest --output-on-failure --timeout 900 -j 2 -R Display
  ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 "${screen[@]}" ctest --output-on-failure --timeout 900 -j 2 -L 'e2e|soak'
else
  "${screen[@]}" ctest --output-on-failure --timeout 900 -j 2
fi
