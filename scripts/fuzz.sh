#!/usr/bin/env bash
# Runs every fuzz target for a while (default 60 s each) with the sanitizers, seeded from the real
# assets and fixtures. A crash or hang is written to build/fuzz/findings/<target>/; copy it into
# tests/fixtures/fuzz/<target>/ so the normal suite replays it.
# Usage: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/install-deps.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTIDEPOOL_FUZZ=ON -DTIDEPOOL_PCH=OFF -DTIDEPOOL_TESTS=OFF -DTIDEPOOL_BENCH=OFF \
  -DTIDEPOOL_ENGINE_MODULES="" >/dev/null
cmake --build build/fuzz
status=0
for target in scene input codecs; do
  corpus="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$corpus" "$findings"
  case "$target" in
    scene) cp -n assets/scenes/*.json assets/templates/*.json assets/data/*.json tests/fixtures/scenes/*.json \
                 tests/fixtures/templates/*.json "$corpus"/ 2>/dev/null || true ;;
    input) cp -n tests/fixtures/fuzz/input/* "$corpus"/ 2>/dev/null || true ;;
    codecs) cp -n tests/fixtures/fuzz/codecs/* "$corpus"/ 2>/dev/null || true ;;
  esac
  cp -n tests/fixtures/fuzz/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "== fuzz_$target for ${seconds}s"
  if ! ./build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=8192 -timeout=10 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" 2>&1 | \
        grep -E "stat::number_of_executed_units|stat::peak_rss|ERROR|Test unit written|^Done"; then
    status=1
  fi
  if ls "$findings"/* >/dev/null 2>&1; then
    echo "   findings in $findings"
    status=1
  fi
done
exit $status
