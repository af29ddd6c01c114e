#!/usr/bin/env bash
# The build script's exit status: 0 when the build succeeds, not 0 when the compiler fails,
# whatever its output filter keeps. It builds a one-file project beside a copy of the script.
# Usage: build_script.sh PATH/TO/scripts/build.sh
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts"
cp "$script" "$work/scripts/build.sh"
cat > "$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(probe CXX)
add_executable(probe probe.cpp)
CMAKE

failures=0
expect() {
  local want=$1 what=$2 source=$3
  printf '%s\n' "$source" > "$work/probe.cpp"
  rm -rf "$work/build"
  bash "$work/scripts/build.sh" "$work/build" > "$work/output" 2>&1
  local status=$?
  if { [ "$want" = success ] && [ $status -ne 0 ]; } || { [ "$want" = failure ] && [ $status -eq 0 ]; }; then
    echo "FAIL: $what: exit status $status; the script printed:"
    cat "$work/output"
    failures=$((failures + 1))
  fi
}

expect success "a project that compiles" 'int main() { return 0; }'
[ -x "$work/build/probe" ] || { echo "FAIL: the built program is missing"; failures=$((failures + 1)); }
expect failure "a compile error" '#error this file does not compile'
expect failure "a link error" 'int missing(); int main() { return missing(); }'
[ $failures -eq 0 ] && echo "the build script reports the build's outcome"
exit $(( failures > 0 ))
