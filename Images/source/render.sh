#!/usr/bin/env bash
# Renders every picture's SVG in this folder to its PNG in Images/ at the exact pixel size the
# program draws it. The PNGs are kept in the repository, so a build never needs this script.
# Installs rsvg-convert (librsvg2-bin) quietly with apt-get, only when it is missing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")

if ! command -v rsvg-convert >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
  else
    sudo=
  fi
  echo "Installing: librsvg2-bin" >&2
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends librsvg2-bin; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi

# Field pictures and the desktop menu's icon have their own sizes; every other picture is a
# 70 x 70 toolbar icon.
size_of() {
  case "$1" in
    ladybug)  echo "32 26" ;;
    food)     echo "18 18" ;;
    hazard)   echo "30 30" ;;
    vivarium) echo "128 128" ;;
    *)       echo "70 70" ;;
  esac
}

shopt -s nullglob
svgs=("$here"/*.svg)
[ ${#svgs[@]} -gt 0 ] || { echo "no SVG files in $here" >&2; exit 1; }
for svg in "${svgs[@]}"; do
  name=$(basename "$svg" .svg)
  read -r w h <<<"$(size_of "$name")"
  rsvg-convert --format=png -w "$w" -h "$h" -o "$out/$name.png" "$svg"
done
