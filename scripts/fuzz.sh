#!/usr/bin/env bash
# Runs every fuzz target for a while (default 60 s each) with the sanitizers, seeded from the real
# assets and fixtures; the long local run, for the record. A crash or hang is written to
# build/fuzz/findings/<target>/; copy it into tests/fixtures/fuzz/<target>/ so the normal suite
# replays it. The building and running is scripts/fuzz-ci.sh's, which CI calls with a shorter time.
# Usage: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
exec scripts/fuzz-ci.sh "${1:-60}"
