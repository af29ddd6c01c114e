#!/usr/bin/env bash
# Builds the population-file fuzzers with clang into build-fuzz/ and runs them one after the other:
# the reader alone (vivarium_fuzz_parse) for half the time, then whole-world loads
# (vivarium_fuzz_load) for the other half.
# Usage: fuzz/run.sh [seconds]   (default 60 in all; CI runs the default)
# Each starts from the seeds in fuzz/corpus/ and keeps what it learns in build-fuzz/corpus-<name>/,
# so a later run goes on from there. Any crash, sanitizer report or broken promise ends the run
# with a failure and leaves the input that caused it in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

for target in vivarium_fuzz_parse vivarium_fuzz_load; do
  CXX=${FUZZ_CXX:-clang++} VIVARIUM_TARGET=$target bash "$root/scripts/build.sh" "$build" -DVIVARIUM_FUZZ=ON \
    -DVIVARIUM_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
done

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
half=$(( (seconds + 1) / 2 ))
for name in parse load; do
  mkdir -p "$build/corpus-$name"
  # -max_len: 64 KiB holds thousands of chromosomes; a file of millions of "Chromosome:" lines
  # only grows the world by millions of ladybugs, which the loader allows and which would only
  # measure the machine's memory. -rss_limit_mb: well above what such a world needs.
  "$build/vivarium_fuzz_$name" \
    -max_total_time="$half" -max_len=65536 -rss_limit_mb=2048 -timeout=60 \
    -dict="$root/fuzz/population.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$build/corpus-$name" "$root/fuzz/corpus"
done
