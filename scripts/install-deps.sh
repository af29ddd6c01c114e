#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the program and its tests need and the machine lacks.
# Quiet, and fast on a second run: packages already present are not touched.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsfml-dev            # window, graphics, clock
  libx11-dev             # asks the X display whether a window can open
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libcli11-dev           # vivarium-lab's command line
  libimgui-dev libfreetype-dev   # the panels (Dear ImGui and its OpenGL2 backend)
  fonts-dejavu-core      # the status text's font
  xdg-utils              # opens the help page in the default browser
  ffmpeg                 # records videos of the window (--record, F9)
)
if [ "${1:-}" = "--test" ]; then
  packages+=(
    xvfb xauth xdotool imagemagick   # display tests: a virtual screen, clicks and keys, screenshots
    x11-utils                        # the soak: a second program's window (xmessage), xwininfo
    desktop-file-utils               # checks the installed desktop menu entry
    clang libclang-rt-14-dev         # the fuzzer and its runtime
    python3
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
