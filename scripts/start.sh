#!/usr/bin/env bash
# Installs what is missing, builds Vivarium and starts it full screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DVIVARIUM_BUILD_TESTS=OFF
exec "$root/build/vivarium"
