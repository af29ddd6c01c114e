#!/usr/bin/env bash
# Builds the population-file fuzzer with clang into build-fuzz/ and runs it.
# Usage: fuzz/run.sh [seconds]   (default 60; CI runs the default)
# It starts from the seeds in fuzz/corpus/ and keeps what it learns in build-fuzz/corpus/, so a
# later run goes on from there. Any crash, sanitizer report or broken promise ends it with a
# failure and leaves the input that caused it in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

CXX=${FUZZ_CXX:-clang++} VIVARIUM_TARGET=vivarium_fuzz_load bash "$root/scripts/build.sh" "$build" -DVIVARIUM_FUZZ=ON \
  -DVIVARIUM_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

mkdir -p "$build/corpus" "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# -max_len: 64 KiB holds thousands of chromosomes; a file of millions of "Chromosome:" lines
# only grows the world by millions of ladybugs, which the loader allows and which would only
# measure the machine's memory. -rss_limit_mb: well above what such a world needs.
"$build/vivarium_fuzz_load" \
  -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=60 \
  -dict="$root/fuzz/population.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/corpus" "$root/fuzz/corpus"
