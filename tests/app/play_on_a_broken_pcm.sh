#!/bin/sh
# --play on an ALSA PCM that is listed but cannot be opened (its slave does not exist): the
# program's own report names the step and carries ALSA's words; ALSA prints nothing itself.
# Usage: play_on_a_broken_pcm.sh PROGRAM
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cat >"$home/.asoundrc" <<'ASOUND'
pcm.nd_broken { type plug slave.pcm "nd_missing_slave" hint { show on description "Broken on purpose" } }
ASOUND
HOME="$home" "$program" --play --seconds 1 --device alsa:nd_broken 2>&1
echo "exit=$?"
