#!/usr/bin/env bash
# Builds Tidepool (release preset) and runs every test. Installs what is missing first.
# Usage: scripts/test.sh [preset] [ctest arguments…]   e.g. scripts/test.sh release -L scene
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
preset="${1:-release}"
[ $# -gt 0 ] && shift
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
