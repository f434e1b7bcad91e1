#!/usr/bin/env bash
# Builds the fuzz tree (clang 14, libFuzzer with AddressSanitizer and UBSan halting at its first
# report; the scene target links the whole game to load with its real component types) and
# runs every fuzz target for a bounded time each, seeded from the real assets and fixtures plus the
# corpus earlier runs grew in build/fuzz/corpus/<target>/. Prints the executions per target and
# exits 1 when any target found a crash or a hang (written to build/fuzz/findings/<target>/: copy
# it into tests/fixtures/fuzz/<target>/, where the normal suite replays it, and fix the loader).
# An input runs in milliseconds, so the per-input timeout is one no input can legitimately reach,
# and libFuzzer's slow-input report uses the same bound (its default 10 s is reached by ordinary
# inputs on a host busy with builds); a timed-out or slow input is run once more on its own, and
# only a second failure is a finding (the first one alone is a stalled host, reported as such).
# The executions of every run are added to build/fuzz/totals/<target>, so a tree that is kept
# (the long local runs of scripts/fuzz.sh) says how many inputs each target has met in all.
# With TP_FUZZ_TREE=DIR it builds the targets in that tree instead, one already configured with
# TIDEPOOL_FUZZ=ON: the asan preset's (clang, every library built with the sanitizers and the fuzz
# coverage), which CI has just built for the tests, so only the five targets are left to link.
# TP_FUZZ_TARGETS="scene input" runs only those targets, and TP_FUZZ_PREBUILT=1 skips the build (a
# tree already built): so long runs can share the targets out over a few cores, one loop each.
# Usage: scripts/fuzz-ci.sh [seconds-per-target]   (default 40; CI runs it so)
# Needs clang-14 and libclang-rt-14-dev (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-40}"
build="${TP_FUZZ_TREE:-${TP_FUZZ_BUILD:-build/fuzz}}"
targets=(scene input codecs remote_config notifications)
if [ -n "${TP_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$TP_FUZZ_TARGETS"
fi

if [ -n "${TP_FUZZ_PREBUILT:-}" ]; then
  :
elif [ -n "${TP_FUZZ_TREE:-}" ]; then
  if ! grep -q '^TIDEPOOL_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "TP_FUZZ_TREE=$build is not a tree configured with TIDEPOOL_FUZZ=ON (cmake --preset asan makes one)" >&2
    exit 2
  fi
else
  # -O1 with line tables only: the tree builds in about 7 % less CPU time than at -O2 with full
  # debug info (1,061 s against 1,145 s), runs as many inputs a second, and findings still name the line
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++-14 -DTIDEPOOL_FUZZ=ON -DTIDEPOOL_PCH=OFF \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 -DTIDEPOOL_TESTS=OFF -DTIDEPOOL_BENCH=OFF \
    -DTIDEPOOL_ENGINE_MODULES="physics;nav;anim;render;ui;audio;device" >/dev/null  # all: a tree from before kept none
fi
# only the fuzz targets and what they link
if [ -z "${TP_FUZZ_PREBUILT:-}" ]; then
  cmake --build "$build" -j "${TP_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
fi
timeout_s=60  # per input: thousands of times what any input takes

max_len() {  # the JSON readers must meet files deep enough to reach the nesting limits
  case "$1" in
    codecs) echo 8192 ;;
    *) echo 1048576 ;;
  esac
}

seed() {  # seed <target> <corpus dir>: the real files that target reads
  local corpus="$2"
  case "$1" in
    scene) cp -n assets/scenes/*.json assets/templates/*.json assets/data/*.json tests/fixtures/scenes/*.json \
                 tests/fixtures/templates/*.json "$corpus"/ 2>/dev/null || true ;;
    input) cp -n tests/e2e/*_input.json "$corpus"/ 2>/dev/null || true ;;
    remote_config) cp -n assets/data/*.json "$corpus"/ 2>/dev/null || true ;;  # objects of key -> value
  esac
  case "$1" in  # every JSON reader also starts from the outside conformance cases
    scene | input | remote_config | notifications)
      cp -n tests/fixtures/json-test-suite/test_parsing/*.json "$corpus"/ 2>/dev/null || true ;;
  esac
  cp -n tests/fixtures/fuzz/"$1"/* "$corpus"/ 2>/dev/null || true
}

fuzz_one() {  # fuzz_one <target>: fuzzes it, writes its summary line to $build/summary_<target>, 1 on a finding
  local target=$1 corpus="$build/corpus/$1" findings="$build/findings/$1" log="$build/fuzz_$1.log"
  local rc=0 runs rate total stalled found
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  seed "$target" "$corpus"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout="$timeout_s" \
    -report_slow_units="$timeout_s" -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1 || rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  rate=$(grep -o 'exec/s: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  # a timeout that does not come back when the input runs alone was the host, not the input
  total="?"
  if [[ "$runs" =~ ^[0-9]+$ ]]; then
    mkdir -p "$build/totals"
    total=$(( $(cat "$build/totals/$target" 2>/dev/null || echo 0) + runs ))
    echo "$total" >"$build/totals/$target"
  fi
  stalled=0
  for t in "$findings"/timeout-* "$findings"/slow-unit-*; do
    [ -e "$t" ] || continue
    if "$build/fuzz/fuzz_$target" -timeout="$timeout_s" -rss_limit_mb=2048 "$t" >>"$log.rerun" 2>&1; then
      echo "fuzz_$target: $t was slow once, then ran in time alone: a stalled host, not a finding"
      rm -f "$t"
      stalled=$((stalled + 1))
    fi
  done
  found=$(find "$findings" -type f | wc -l)
  if [ "$found" -eq 0 ] && [ "$stalled" -gt 0 ]; then rc=0; fi
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    grep -E "ERROR|SUMMARY|Test unit written|timeout" "$log" | head -20 || true
    echo "fuzz_$target: $runs executions, FINDING (exit $rc, $found file(s) in $findings; log $log)" \
      >"$build/summary_$target"
    return 1
  fi
  echo "fuzz_$target: $runs executions ($rate exec/s, $total in all in this tree), no findings" >"$build/summary_$target"
}

# Each target is one process on one core: as many run side by side as there are cores
# (TP_FUZZ_PARALLEL sets it), each for the same time as it would alone.
parallel=${TP_FUZZ_PARALLEL:-$(nproc)}
status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  rm -f "$build/summary_$target"
  echo "== fuzz_$target for ${seconds}s"
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for target in "${targets[@]}"; do
  if [ -f "$build/summary_$target" ]; then
    cat "$build/summary_$target"
  else
    echo "fuzz_$target: did not report"
    status=1
  fi
done
exit $status
