#!/usr/bin/env bash
# The program plays headless (--play) with its bridge listening, and a real host's headless
# session runs our instrument plug-in on a MIDI track: the graph's sound (the NEWTOBLA sheet's
# players and cloud) reaches the host's track, and the program says a plug-in host played it.
# Usage: session_with_program.sh PROGRAM PLUGIN_DIR WORKDIR   (under scripts/with_jack.sh)
set -uo pipefail
program=$1
plugin_dir=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

"$program" --play --seconds 60 --device jack --builtin NEWTOBLA >"$work/play.txt" 2>&1 &
pid=$!
for _ in $(seq 300); do grep -q 'playing on' "$work/play.txt" && break; sleep 0.1; done
bash "$here/ardour_session.sh" "$plugin_dir" --expect-sound >"$work/session.txt" 2>&1
session=$?
kill -INT $pid
wait $pid
cat "$work/session.txt"
[ $session -eq 0 ] || { echo "the session heard no sound (exit $session)"; cat "$work/play.txt"; exit 1; }
grep -q 'a plug-in host plays the program now' "$work/play.txt" \
  || { echo "the program never played for the host:"; cat "$work/play.txt"; exit 1; }
grep -q 'MIDI messages came from the plug-in host' "$work/play.txt" \
  || { echo "the host's note never reached the program:"; cat "$work/play.txt"; exit 1; }
echo "the host's session played the program's sound and its note reached the program"
