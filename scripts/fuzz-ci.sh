#!/usr/bin/env bash
# Builds the fuzz tree (clang 14, libFuzzer with AddressSanitizer and UBSan, engine core only) and
# runs every fuzz target for a bounded time each, seeded from the real assets and fixtures plus the
# corpus earlier runs grew in build/fuzz/corpus/<target>/. Prints the executions per target and
# exits 1 when any target found a crash or a hang (written to build/fuzz/findings/<target>/: copy
# it into tests/fixtures/fuzz/<target>/, where the normal suite replays it, and fix the loader).
# Usage: scripts/fuzz-ci.sh [seconds-per-target]   (default 40; CI runs it so)
# Needs clang-14 and libclang-rt-14-dev (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-40}"
build="${TP_FUZZ_BUILD:-build/fuzz}"
targets=(scene input codecs remote_config notifications)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTIDEPOOL_FUZZ=ON -DTIDEPOOL_PCH=OFF -DTIDEPOOL_TESTS=OFF -DTIDEPOOL_BENCH=OFF \
  -DTIDEPOOL_ENGINE_MODULES="" >/dev/null
# only the fuzz targets and what they link: the game's libraries are not needed here
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

seed() {  # seed <target> <corpus dir>: the real files that target reads
  local corpus="$2"
  case "$1" in
    scene) cp -n assets/scenes/*.json assets/templates/*.json assets/data/*.json tests/fixtures/scenes/*.json \
                 tests/fixtures/templates/*.json "$corpus"/ 2>/dev/null || true ;;
    input) cp -n tests/e2e/*_input.json "$corpus"/ 2>/dev/null || true ;;
    remote_config) cp -n assets/data/*.json "$corpus"/ 2>/dev/null || true ;;  # objects of key -> value
  esac
  cp -n tests/fixtures/fuzz/"$1"/* "$corpus"/ 2>/dev/null || true
}

status=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/fuzz_$target.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  seed "$target" "$corpus"
  echo "== fuzz_$target for ${seconds}s"
  rc=0
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=8192 -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "$findings" -type f | wc -l)
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -E "ERROR|SUMMARY|Test unit written|timeout" "$log" | head -20 || true
    summary+=("fuzz_$target: $runs executions, FINDING (exit $rc, $found file(s) in $findings; log $log)")
  else
    summary+=("fuzz_$target: $runs executions, no findings")
  fi
done
printf '%s\n' "${summary[@]}"
exit $status
