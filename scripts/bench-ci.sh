#!/usr/bin/env bash
# Runs every benchmark binary of a build briefly, as CI does: a crash, a non-zero exit or results
# that are not clean JSON on standard output fail; the timings themselves never do.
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
failed=0
for bench in "${benches[@]}"; do
  [ -x "$bench" ] || continue
  name=$(basename "$bench")
  start=$(date +%s)
  if "$bench" --benchmark_min_time="$min_time" --benchmark_format=json >"$out/$name.json" 2>"$out/$name.log"; then
    if python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); sys.exit(0 if d["benchmarks"] else 1)' \
        "$out/$name.json"; then
      echo "bench-ci: $name ok ($(( $(date +%s) - start )) s)"
      continue
    fi
    echo "bench-ci: $name printed no clean JSON results on standard output" >&2
  else
    echo "bench-ci: $name failed with exit code $?" >&2
  fi
  tail -n 20 "$out/$name.log" >&2
  failed=1
done
exit $failed
