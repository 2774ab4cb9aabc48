#!/bin/sh
# The program plays headless (--play) with its bridge listening; a stand-in host plays a tone
# through our instrument plug-in: the tone crosses into the program's graph (the dry bus of the
# NEWTHRU sheet) and comes back. Then, with no program running, the plug-in answers silence
# without holding the host up.
# Usage: play_through_plugin.sh PROGRAM HOST_TOOL PLUGIN.so WORKDIR   (under scripts/with_jack.sh)
program=$1
host=$2
plugin=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

"$program" --play --seconds 20 --device jack --builtin NEWTHRU >"$work/play.txt" 2>&1 &
pid=$!
for i in $(seq 300); do grep -q 'playing on' "$work/play.txt" && break; sleep 0.1; done
"$host" "$plugin" 3 >"$work/host.txt" 2>&1
kill -INT $pid
wait $pid
echo "with the program: $(cat "$work/host.txt")"
grep -q 'a plug-in host plays the program now' "$work/play.txt" || { echo "the program never played for the host:"; cat "$work/play.txt"; exit 1; }

"$host" "$plugin" 1 >"$work/alone.txt" 2>&1
echo "alone: $(cat "$work/alone.txt")"
