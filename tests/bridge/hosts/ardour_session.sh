#!/usr/bin/env bash
# A headless session of a real host (ardour7-lua on the "None (Dummy)" backend) with our
# instrument plug-in NimbuloSynth on a MIDI track: the track plays middle C while the transport
# rolls, and the session says whether the plug-in loaded and the peak of the track's output.
#
# Usage: ardour_session.sh PLUGIN_DIR [--expect-sound] [--seconds N]
#
# Without the main program the plug-in answers silence, so the outcome is
#   "plug-in loaded, silent"   (exit 0; the plug-in must not stall the host's blocks either).
# Once the main program answers, start it beside the session with the bridge listening and a
# sheet that sounds, then require sound:
#   nimbulodovo --play --device jack ... &
#   ardour_session.sh BUILD/vst --expect-sound
# which passes only with "plug-in loaded, sound at X dBFS" (the blocks crossed both ways and the
# note reached the main program). Stop the main program afterwards.
#
# The host uses only cached scans, and trusts a cache entry only when the plug-in file is older
# than the moment of the scan: the plug-in is copied, dated a minute back, then scanned with the
# same home the session uses.
set -uo pipefail
plugin_dir=$(cd "$1" && pwd)
shift
expect_sound=no
seconds=2
while [ $# -gt 0 ]; do
  case $1 in
  --expect-sound) expect_sound=yes ;;
  --seconds)
    seconds=$2
    shift
    ;;
  *)
    echo "unknown option $1"
    exit 2
    ;;
  esac
  shift
done
here=$(cd "$(dirname "$0")" && pwd)

scanner=$(ls -d /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | sort -V | tail -n 1)
lua=$(ls -d /usr/bin/ardour*-lua 2>/dev/null | sort -V | tail -n 1)
if [ -z "$scanner" ] || [ -z "$lua" ]; then
  echo "ardour-vst-scanner or ardour*-lua is missing: install the Debian package ardour (scripts/setup.sh)"
  exit 1
fi
version=$(basename "$(dirname "$scanner")") # ardour7: the name of its config and cache folders

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$work/vst" "$HOME/.config/$version/scripts"
cp "$plugin_dir/NimbuloSynth.so" "$work/vst/"
touch -d '1 minute ago' "$work/vst/NimbuloSynth.so"
cp "$here/output_peak_hold.lua" "$HOME/.config/$version/scripts/"
export LXVST_PATH=$work/vst VST_PATH=$work/vst

LD_LIBRARY_PATH=$(dirname "$scanner") timeout 30 "$scanner" "$work/vst/NimbuloSynth.so" >"$work/scan.log" 2>&1
cache=$(grep -rlF "binary=\"$work/vst/NimbuloSynth.so\"" "$HOME/.cache" 2>/dev/null | head -n 1)
unique_id=${cache:+$(sed -nE 's/.*<VST2Info id="([0-9]+)".*/\1/p' "$cache")}
if [ -z "$unique_id" ]; then
  echo "NimbuloSynth.so: the scan left no cache entry for the session:"
  cat "$work/scan.log"
  exit 1
fi

# Line-buffered, so a crash of the host still shows how far the session came.
timeout 60 stdbuf -oL "$lua" "$here/ardour_session.lua" "$work/session" "$unique_id" "$seconds" \
  >"$work/session.log" 2>&1
status=$?
grep -E '^(plugin|blocks|peak|cached LXVST plug-in):' "$work/session.log"
result=$(grep -E '^result: ' "$work/session.log" | tail -n 1)
if [ -z "$result" ]; then
  echo "the session ended without a result (exit $status):"
  cat "$work/session.log"
  exit 1
fi
loaded=$(sed -nE 's/.*loaded=([a-z]+).*/\1/p' <<<"$result")
blocks=$(sed -nE 's/.*blocks=([0-9]+).*/\1/p' <<<"$result")
peak=$(sed -nE 's/.*peak=([-0-9.inf]+).*/\1/p' <<<"$result")

if [ "$loaded" != yes ]; then
  echo "NimbuloSynth.so: the host did not load the plug-in"
  exit 1
fi
if [ "${blocks:-0}" -eq 0 ]; then
  echo "NimbuloSynth.so: loaded, but the track ran no block in $seconds s: the plug-in stalls the host"
  exit 1
fi
# Below -80 dBFS is taken as silence: nothing the main program plays is that quiet.
if [ "$peak" = "-inf" ] || awk -v p="$peak" 'BEGIN { exit !(p < -80) }'; then
  echo "plug-in loaded, silent"
  [ "$expect_sound" = yes ] && {
    echo "NimbuloSynth.so: sound was expected from the main program, the track's output is silent"
    exit 1
  }
else
  echo "plug-in loaded, sound at $peak dBFS"
fi
exit 0
