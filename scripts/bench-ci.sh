#!/usr/bin/env bash
# Runs every benchmark binary of a build briefly, as CI does: a crash, a non-zero exit or results
# that are not clean JSON on standard output fail; the timings themselves never do. As many
# binaries run side by side as there are cores (TP_BENCH_JOBS sets it).
# Usage: scripts/bench-ci.sh [preset] [min-time-seconds]   (default: release 0.01)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
min_time=${2:-0.01}
dir=build/$preset/bench
shopt -s nullglob
benches=("$dir"/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "bench-ci: no benchmarks in $dir (build the $preset preset first)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# one benchmark binary per core at a time: the timings are not judged here, only clean runs
jobs=${TP_BENCH_JOBS:-$(nproc)}
run_one() {  # run_one <binary>: its JSON, log and a line saying how it went, in $out
  local bench=$1 name start rc=0
  name=$(basename "$bench")
  start=$(date +%s)
  "$bench" --benchmark_min_time="$min_time" --benchmark_format=json >"$out/$name.json" 2>"$out/$name.log" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "bench-ci: $name failed with exit code $rc" >"$out/$name.result"
  elif ! python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); sys.exit(0 if d["benchmarks"] else 1)' \
      "$out/$name.json" 2>/dev/null; then
    echo "bench-ci: $name printed no clean JSON results on standard output" >"$out/$name.result"
  else
    echo "bench-ci: $name ok ($(( $(date +%s) - start )) s)" >"$out/$name.ok"
  fi
}
running=0
for bench in "${benches[@]}"; do
  [ -x "$bench" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$bench" &
  running=$((running + 1))
done
wait
failed=0
for bench in "${benches[@]}"; do
  [ -x "$bench" ] || continue
  name=$(basename "$bench")
  if [ -f "$out/$name.ok" ]; then
    cat "$out/$name.ok"
  else
    cat "$out/$name.result" >&2 2>/dev/null || echo "bench-ci: $name did not report" >&2
    tail -n 20 "$out/$name.log" >&2
    failed=1
  fi
done
exit $failed
