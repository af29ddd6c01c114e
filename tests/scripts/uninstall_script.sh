#!/usr/bin/env bash
# The uninstall script, run on a copy of it beside a made-up build folder whose manifest lists
# files made for the test under a temporary prefix: it never sees the real build's manifest.
# Usage: uninstall_script.sh PATH/TO/scripts/uninstall.sh
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts"
cp "$script" "$work/scripts/uninstall.sh"
prefix=$work/prefix
program=$prefix/lib/vivarium
installed=("$prefix/bin/vivarium" "$program/vivarium" "$program/Images/bug.png" "$program/fonts/font.ttf"
           "$prefix/share/applications/vivarium.desktop")

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Installs the listed files afresh and writes the manifest as cmake --install does.
install() {
  rm -rf "$prefix" "$work/build"
  mkdir -p "$work/build"
  for file in "${installed[@]}"; do
    mkdir -p "$(dirname "$file")"
    echo "$file" > "$file"
    echo "$file" >> "$work/build/install_manifest.txt"
  done
  # cmake ends the manifest's last line without a line feed.
  printf '%s' "$(cat "$work/build/install_manifest.txt")" > "$work/build/install_manifest.txt"
  # A shared folder holds another program's file too.
  echo other > "$prefix/bin/other"
}

# Runs the copy with the given arguments; its status, output and errors in status, out and err.
uninstall() {
  bash "$work/scripts/uninstall.sh" "$@" > "$work/out" 2> "$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

expect_all_installed() {
  for file in "${installed[@]}"; do
    [ -f "$file" ] || fail "$1: $file was removed"
  done
}

expect_none_installed() {
  for file in "${installed[@]}"; do
    [ ! -e "$file" ] || fail "$1: $file is still there"
  done
  [ -f "$prefix/bin/other" ] || fail "$1: another program's file in bin/ was removed"
  [ -d "$prefix/share/applications" ] || fail "$1: the shared folder share/applications was removed"
}

# No manifest where the build folder is named, or where the default (build/ beside scripts/)
# points: the script says so on standard error, ends with status 1 and removes nothing.
install
mv "$work/build/install_manifest.txt" "$work/kept_manifest.txt"
for given in "$work/build" "$work/build/install_manifest.txt" ""; do
  what="missing manifest (argument '${given}')"
  if [ -n "$given" ]; then uninstall "$given"; else uninstall; fi
  [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
  [ "$err" = "No list of installed files at $work/build/install_manifest.txt: nothing was installed from there" ] ||
    fail "$what: standard error says '$err'"
  [ -z "$out" ] || fail "$what: standard output says '$out'"
  expect_all_installed "$what"
done

# The program's folder left empty goes with its subfolders, by the build folder or the manifest.
for argument in build manifest; do
  what="uninstall by the $argument"
  install
  if [ $argument = build ]; then uninstall "$work/build"; else uninstall "$work/build/install_manifest.txt"; fi
  [ "$status" -eq 0 ] || fail "$what: exit status $status; errors: $err"
  expect_none_installed "$what"
  [ ! -e "$program" ] || fail "$what: the empty program folder $program is still there"
  [ -z "$out$err" ] || fail "$what: the script said '$out$err'"
done

# A file of the user's keeps the program's folder, and the script says so; the empty subfolders go.
what="uninstall with a saved population in the program's folder"
install
echo "Generations:" > "$program/auto.txt"
uninstall
[ "$status" -eq 0 ] || fail "$what: exit status $status; errors: $err"
expect_none_installed "$what"
[ "$(cat "$program/auto.txt" 2>/dev/null)" = "Generations:" ] || fail "$what: the user's auto.txt is gone or changed"
[ ! -e "$program/Images" ] && [ ! -e "$program/fonts" ] || fail "$what: the empty Images/ or fonts/ stayed"
[ "$out" = "Kept $program: it holds files of yours (saved populations)." ] || fail "$what: the script said '$out'"
[ -z "$err" ] || fail "$what: standard error says '$err'"

[ $failures -eq 0 ] && echo "the uninstall script removes what was installed and keeps the user's files"
exit $(( failures > 0 ))
