#!/usr/bin/env bash
# Removes what `cmake --install` put in place, by the list of files it left in the build folder.
# The program's folder (<prefix>/lib/vivarium) goes too, unless it still holds files of the
# user's, such as saved populations and auto.txt: then it stays, and this script says so.
# Usage: scripts/uninstall.sh [build folder, or its install_manifest.txt]   (default: build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
given=${1:-$root/build}
if [ -d "$given" ]; then
  manifest=$given/install_manifest.txt
else
  manifest=$given
fi
if [ ! -f "$manifest" ]; then
  echo "No list of installed files at $manifest: nothing was installed from there" >&2
  exit 1
fi

folders=$(mktemp)
trap 'rm -f "$folders"' EXIT
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  rm -f -- "$file"
  dirname -- "$file" >>"$folders"
done <"$manifest"

# Deepest first, so that Images/ and fonts/ go before the folder that holds them. Shared folders
# (bin/, share/applications/, the icon theme) stay.
sort -u -r "$folders" | while IFS= read -r folder; do
  case "$folder" in
    */lib/vivarium | */lib/vivarium/*)
      if ! rmdir -- "$folder" 2>/dev/null && [ -d "$folder" ]; then
        echo "Kept $folder: it holds files of yours (saved populations)."
      fi
      ;;
  esac
done
