#!/bin/sh
# Renders every sample sheet for twelve seconds (a turn of the longest loop): each must sound as
# listen.sh asks (no clipping, headroom, no silent stretch after the first half second) and sound
# unlike the others. Usage: render_sample_sheets.sh PROGRAM SHEET_FOLDER WORK_FOLDER
. "$(dirname "$0")/listen.sh"
program=$1
sheets=$2
work=$3
mkdir -p "$work"
count=0
for sheet in "$sheets"/*.nbx; do
  name=$(basename "$sheet" .nbx)
  [ "$name" = Example ] && continue # kept for the reader's tests: its volumes are closed
  report=$("$program" --render "$work/$name.wav" --seconds 12 --bench "$sheet" 2>&1) || {
    echo "$name: the render failed: $report"
    exit 1
  }
  listen "$name" "$work/$name.wav" "$report" || exit 1
  count=$((count + 1))
done
distinct=$(for f in "$work"/*.wav; do cksum <"$f"; done | sort -u | wc -l)
[ "$count" -ge 4 ] || { echo "only $count sample sheets"; exit 1; }
[ "$distinct" -eq "$count" ] || { echo "two sample sheets render the same sound"; exit 1; }
echo "$count sample sheets sound, each its own way"
