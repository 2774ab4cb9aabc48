#!/usr/bin/env bash
# Makes the built-in sheets in data/builtin, which the build compiles into the program: the four
# new sheets of the File menu and the beginner sheet (English and German). Each starts from the
# graph as the program builds it and changes only what is named here. Sound files are named
# without folders; the program finds them in its own "samples" folder.
# Usage: scripts/make_builtin_sheets.sh [PROGRAM=build/app/nimbulodovo]
# Rebuild the program afterwards to compile the new sheets in.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/app/nimbulodovo}")
sheets=$PWD/data/builtin
scratch=$(mktemp --suffix=.wav)
trap 'rm -f "$scratch"' EXIT
mkdir -p "$sheets"

make_sheet() {
  local name=$1
  shift
  (cd data/samples && "$program" --render "$scratch" --seconds 0.05 "$@" \
    --save-sheet "$sheets/$name.nbx" 2>&1 | { grep -v '^nimbulodovo: note: ' || true; })
  echo "$name.nbx"
}

# Volume nodes sharing a group follow each other: setting VolCloudL also sets VolCloudR,
# VolOutL every output, VolEffektL both effect returns.
outputs_open="--set VolOutL.zmDXVolumedB=0"
live_input_open="--set VolInL.zmDXVolumedB=0 --set VolInR.zmDXVolumedB=0"

# A file player looping a sample sound, at a level in dB.
file_player() {
  echo "--set File$1.zmDXFilename=$2 --set File$1.zmDXLoop=true --set File$1.zmDXPlay=true" \
    "--set VolFile$1.zmDXVolumedB=$3"
}

# The share of the cloud sent to the effects instead of the main mix (0 .. 1).
cloud_send() {
  echo "--set PanCloudL.zmDXPan=$1 --set PanCloudR.zmDXPan=$1"
}

# Reset: the graph as built, with the live input going through the cloud to the outputs. A few
# grains from the last half second, a little spread, so a phrase comes out as a soft cloud.
# shellcheck disable=SC2086
make_sheet NEWRESET $live_input_open $outputs_open --set VolCloudL.zmDXVolumedB=-6 \
  --set Cloud.zmDXGenerators=4 \
  --set Cloud.zmDXPDelay.Depth=0.5 --set Cloud.zmDXPDelay.Mode=gcmRandom \
  --set Cloud.zmDXPPan.Depth=30 --set Cloud.zmDXPPan.Mode=gcmRandom

# Mute: every source and return closed, the outputs open, so whatever is opened is heard.
# shellcheck disable=SC2086
make_sheet NEWMUTE $outputs_open

# Thru: the live input straight to the dry bus at unity; cloud and effects closed.
# shellcheck disable=SC2086
make_sheet NEWTHRU $live_input_open $outputs_open \
  --set PanInL.zmDXPan=0.5 --set PanInR.zmDXPan=0.5 \
  --set VolThruL.zmDXVolumedB=0 --set VolThruR.zmDXVolumedB=0

# The rich one: the drone and the bells looping into the cloud with the live input; ten
# generators pick grains of varying length from the last three seconds, slightly detuned and
# scattered over the stereo field. A share of the cloud goes to a large, soft reverb mixed with
# echoes at 0.3 s (left) and 0.45 s (right).
# shellcheck disable=SC2046,SC2086
make_sheet NEWTOBLA $(file_player 1 drone.wav -9) $(file_player 2 bells.wav -12) \
  $live_input_open $outputs_open \
  --set Cloud.zmDXGenerators=10 \
  --set Cloud.zmDXPLength.OffSet=0.15 --set Cloud.zmDXPLength.Depth=0.08 \
  --set Cloud.zmDXPLength.Speed=0.13 --set Cloud.zmDXPOverLap.OffSet=0.08 \
  --set Cloud.zmDXPDelay.Depth=3 --set Cloud.zmDXPDelay.Mode=gcmRandom \
  --set Cloud.zmDXPSpeed.Depth=0.05 --set Cloud.zmDXPSpeed.Mode=gcmRandom \
  --set Cloud.zmDXPPan.Depth=50 --set Cloud.zmDXPPan.Mode=gcmRandom \
  --set Cloud.zmDXPVolumedB.OffSet=-3 --set VolCloudL.zmDXVolumedB=0 $(cloud_send 0.4) \
  --set ReverbL.zmDXRoomsize=0.8 --set ReverbR.zmDXRoomsize=0.8 \
  --set ReverbL.zmDXDamp=0.35 --set ReverbR.zmDXDamp=0.35 \
  --set PanDelayL.zmDXPan=0.6 --set PanDelayR.zmDXPan=0.6 \
  --set DelayBoostL.zmDXDelayTime=0.3 --set DelayBoostR.zmDXDelayTime=0.45 \
  --set VolEffektL.zmDXVolumedB=0

# The beginner sheet: the bells looping through a gentle cloud with a little room; the live
# input stays closed, so nothing feeds back on the first start. The German variant sounds the
# same; its note is German.
beginner() {
  local name=$1
  shift
  # shellcheck disable=SC2046,SC2086
  make_sheet "$name" "$@" $(file_player 1 bells.wav 0) $outputs_open \
    --set Cloud.zmDXGenerators=4 \
    --set Cloud.zmDXPLength.OffSet=0.2 --set Cloud.zmDXPOverLap.OffSet=0.1 \
    --set Cloud.zmDXPDelay.Depth=1.5 --set Cloud.zmDXPDelay.Mode=gcmRandom \
    --set Cloud.zmDXPPan.Depth=40 --set Cloud.zmDXPPan.Mode=gcmRandom \
    --set Cloud.zmDXPVolumedB.OffSet=-6 --set VolCloudL.zmDXVolumedB=0 $(cloud_send 0.25) \
    --set ReverbL.zmDXRoomsize=0.6 --set ReverbR.zmDXRoomsize=0.6 \
    --set PanDelayL.zmDXPan=0.5 --set PanDelayR.zmDXPan=0.5 --set VolEffektL.zmDXVolumedB=0
}
beginner NEWNEWBIE --memo "Welcome! Bells through a gentle cloud. Open the input to play your own sound."
beginner NEWDNEWBIE --memo "Willkommen! Glocken in einer sanften Wolke. Öffne den Eingang für deinen eigenen Klang."

