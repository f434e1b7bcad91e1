#!/usr/bin/env bash
# Builds and plays Tidepool: in a window when there is a display, otherwise a headless run that
# prints its progress. Installs what is missing first. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tidepool
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/tidepool "$@"
else
  exec ./build/release/tidepool sim --minutes 3 "$@"
fi
