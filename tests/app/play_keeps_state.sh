#!/bin/sh
# --play --save-state keeps the sound as the start sheet in the per-user data folder and the
# options in the user's settings file; the next start begins from that sheet. With nowhere to
# keep it, the failure is said and the exit status is 1.
# Usage: play_keeps_state.sh PROGRAM WORKDIR
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
sheet="$XDG_DATA_HOME/NimbuloDovo/NimbuloDovo.nbx"

"$program" --play --seconds 0.3 --device jack --set Cloud.zmDXGenerators=37 --save-state \
  >"$work/first.txt" 2>&1 || { echo "the first play failed"; cat "$work/first.txt"; exit 1; }
grep -q "kept the sound in $sheet" "$work/first.txt" || { echo "no start sheet kept"; cat "$work/first.txt"; exit 1; }
grep -q 'zmStartCount=1' "$XDG_CONFIG_HOME/kolu-tarvinex/Nimbulo-Dovo.ini" || { echo "the options were not kept"; exit 1; }

# Started again without settings: the kept sheet is where it begins.
"$program" --play --seconds 0.3 --device jack --save-state >"$work/second.txt" 2>&1 \
  || { echo "the second play failed"; cat "$work/second.txt"; exit 1; }
"$program" --dump "$sheet" 2>/dev/null | grep -q 'zmDXGenerators = 37' || { echo "the second start did not begin from the kept sheet"; exit 1; }
grep -q 'zmStartCount=2' "$XDG_CONFIG_HOME/kolu-tarvinex/Nimbulo-Dovo.ini" || { echo "the start count did not grow"; exit 1; }

# Nowhere to keep it: said, and the exit status says so.
env -u HOME XDG_DATA_HOME=relative/folder "$program" --play --seconds 0.3 --device jack --save-state \
  >"$work/nowhere.txt" 2>&1
status=$?
[ $status -eq 1 ] || { echo "exit $status with nowhere to keep the start sheet"; cat "$work/nowhere.txt"; exit 1; }
grep -q 'the start sheet was not saved' "$work/nowhere.txt" || { echo "the failure was not said"; cat "$work/nowhere.txt"; exit 1; }
echo "the state is kept and the next start begins from it"
