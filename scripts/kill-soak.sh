#!/usr/bin/env bash
# The long run of the random-kill test: the real game played headless on one data folder and
# SIGKILLed at seeded random moments (default 1,000 times), restarting after each kill; after every
# kill the store must pass SQLite's integrity check and the progress must not go back (see
# tests/app/random_kill_test.cpp). Every kill lands in a running game (each run is far longer than
# the wait before its kill); the test prints how many kills hit. CI runs the same test with 50
# kills. Takes about 11 minutes per 1,000 kills (the kill moments are 0.05-1.2 s apart).
# Usage: scripts/kill-soak.sh [kills] [seed] [preset]   e.g. scripts/kill-soak.sh 1000 7 release
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
seed="${2:-7}"
preset="${3:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tidepool test_e2e
echo "== $kills kills, seed $seed ($preset build)"
start=$(date +%s)
TIDEPOOL_KILLS="$kills" TIDEPOOL_KILL_SEED="$seed" "build/$preset/tests/app/test_e2e" --gtest_filter='RandomKills.*' \
  --gtest_brief=1
echo "== $kills kills survived in $(( $(date +%s) - start )) s"
