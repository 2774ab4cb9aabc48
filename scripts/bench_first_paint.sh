#!/usr/bin/env bash
# The time from the program's start to its main window's first paint, on a virtual display:
# the program says it (ND_FIRST_PAINT_THEN_CLOSE) and closes. The first run starts from empty
# per-user folders, as a first start does; the later ones from what it kept.
# Usage: scripts/bench_first_paint.sh [RUNS=5] [PROGRAM=build/app/nimbulodovo]
set -euo pipefail
runs=${1:-5}
program=${2:-build/app/nimbulodovo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
times=()
processorTimes=()
for ((i = 1; i <= runs; i++)); do
  line=$(xvfb-run -a env ND_FIRST_PAINT_THEN_CLOSE=1 "$program" 2>&1 | grep 'first painted' || true)
  seconds=$(sed -n 's/.*first painted \([0-9.]*\) s after the start.*/\1/p' <<<"$line")
  processor=$(sed -n 's/.*(\([0-9.]*\) s of processor time).*/\1/p' <<<"$line")
  [ -n "$seconds" ] || { echo "run $i: the program did not say when it painted" >&2; exit 1; }
  echo "run $i: first paint $seconds s after the start, $processor s of processor time"
  times+=("$seconds")
  processorTimes+=("$processor")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "median of $runs runs: $(median "${times[@]}") s from start to the first painted window," \
  "$(median "${processorTimes[@]}") s of processor time"
