#!/usr/bin/env bash
# The soak: the balance run (`tidepool sim`, the autopilot playing headless) for many simulated
# minutes under the sanitizer build (asan preset: AddressSanitizer + UBSan), with its peak memory
# measured twice by /usr/bin/time -v: once on a short run (the world loaded and full, the start
# figure) and once on the long one (the end figure). Pools and lists that stay bounded give two
# close figures; a leak or an unbounded list shows as an end figure that grows with the minutes.
# ASan reports a leak or a memory error itself and the run then exits non-zero.
#
# Usage: scripts/soak.sh [minutes]        (default 240 simulated minutes; the start run is 5)
# Prints: soak: start <KiB> KiB peak RSS (<m> min), end <KiB> KiB peak RSS (<n> min), growth <KiB> KiB
# Exits 1 when a run fails, 2 when this build has no `sim` command yet.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-240}"
start_minutes=5
preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target tidepool
bin="build/$preset/tidepool"

if ! "$bin" --help 2>/dev/null | grep -qE '^\s+sim\s'; then
  echo "soak: '$bin' has no 'sim' command (the balance run is not in this build yet); nothing to soak" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run <label> <minutes>: one balance run on a fresh data folder; prints its peak RSS in KiB
run() {
  local label="$1" mins="$2" log="$work/$1.log"
  echo "== $label: tidepool sim --minutes $mins" >&2
  if ! /usr/bin/time -v "$bin" sim --minutes "$mins" --assets assets --data-dir "$work/$label-data" \
        --log-level warn >"$log" 2>&1; then
    echo "soak: the $label run failed; the last lines of $log:" >&2
    tail -40 "$log" >&2
    cp "$log" "build/$preset/soak-$label.log"
    echo "soak: full log kept as build/$preset/soak-$label.log" >&2
    exit 1
  fi
  grep -E 'Maximum resident set size' "$log" | grep -oE '[0-9]+$'
}

start_kib=$(run start "$start_minutes")
end_kib=$(run end "$minutes")
echo "soak: start ${start_kib} KiB peak RSS (${start_minutes} min), end ${end_kib} KiB peak RSS (${minutes} min)," \
     "growth $(( end_kib - start_kib )) KiB"
