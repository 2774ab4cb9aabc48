#!/usr/bin/env bash
# Runs a command with a JACK server and a paced ALSA default device available, on machines
# without a sound card: a dummy-driver jackd (started here unless one already answers) and a
# temporary HOME whose .asoundrc routes ALSA's default PCM through JACK.
# Usage: scripts/with_jack.sh COMMAND [ARGS...]
set -uo pipefail

started=""
if ! jack_wait -c 2>/dev/null | grep -q "^running"; then
  jackd --no-realtime -d dummy -r 48000 -p 256 >/tmp/nd-jackd.$$.log 2>&1 &
  started=$!
  if ! jack_wait -w -t 10 2>/dev/null | grep -qi "server is available"; then
    echo "with_jack: jackd did not come up; see /tmp/nd-jackd.$$.log" >&2
    kill "$started" 2>/dev/null
    exit 1
  fi
fi

jack_home=$(mktemp -d)
cat >"$jack_home/.asoundrc" <<'ASOUND'
pcm.!default { type plug slave.pcm "jack" }
pcm.jack { type jack playback_ports { 0 system:playback_1 1 system:playback_2 } capture_ports { 0 system:capture_1 1 system:capture_2 } }
ASOUND
# Keep the caller's caches (ccache and the like) where they were.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export ND_REAL_HOME="$HOME"
HOME="$jack_home" "$@"
status=$?

rm -rf "$jack_home"
if [ -n "$started" ]; then
  kill "$started" 2>/dev/null
  wait "$started" 2>/dev/null
fi
exit $status
