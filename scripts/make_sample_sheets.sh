#!/usr/bin/env bash
# Makes the sample sheets in data/sheets from settings given by name: each loads one of the
# sample sounds into file player 1 and shapes the cloud its own way. Sheets keep the sound's name
# relative to the samples folder; the program finds it there (or in its own "samples" folder).
# Usage: scripts/make_sample_sheets.sh [PROGRAM=build/app/nimbulodovo]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/app/nimbulodovo}")
sheets=$PWD/data/sheets
scratch=$(mktemp --suffix=.wav)
trap 'rm -f "$scratch"' EXIT

# The source, its strip and the main outputs, common to every sheet.
source_settings() {
  echo --set File1.zmDXAlternativePath=. --set File1.zmDXFilename="$1" \
    --set File1.zmDXLoop=true --set File1.zmDXPlay=true --set VolFile1.zmDXVolumedB=0 \
    --set VolCloudL.zmDXVolumedB=0 --set VolOutL.zmDXVolumedB=0
}

make_sheet() {
  local name=$1 sound=$2
  shift 2
  # shellcheck disable=SC2046
  (cd data/samples && "$program" --render "$scratch" --seconds 0.05 \
    $(source_settings "$sound") "$@" --save-sheet "$sheets/$name.nbx")
  echo "$name.nbx"
}

# Grains are panned at most 20 steps from the centre: the pan law takes 2 dB per step from the far
# side, so 20 already sounds wide, and further out one side falls silent while the grains stay
# there.

# A murmuring crowd of one voice: mid-length grains from anywhere in the phrase, a little
# detuned, spread across the stereo field.
make_sheet VoiceCrowd voice.wav \
  --set Cloud.zmDXGenerators=6 --set Cloud.zmDXPLength.OffSet=0.12 \
  --set Cloud.zmDXPOverLap.OffSet=0.05 \
  --set Cloud.zmDXPDelay.Depth=5 --set Cloud.zmDXPDelay.Mode=gcmRandom \
  --set Cloud.zmDXPSpeed.Depth=0.15 --set Cloud.zmDXPSpeed.Mode=gcmRandom \
  --set Cloud.zmDXPPan.Depth=20 --set Cloud.zmDXPPan.Mode=gcmRandom \
  --set Cloud.zmDXPVolumedB.OffSet=-9

# Glittering bells an octave up: short, dense grains with a slow sine sweep of the pan.
make_sheet BellShimmer bells.wav \
  --set Cloud.zmDXGenerators=12 --set Cloud.zmDXPLength.OffSet=0.04 \
  --set Cloud.zmDXPOverLap.OffSet=0.02 \
  --set Cloud.zmDXPDelay.Depth=3.5 --set Cloud.zmDXPDelay.Mode=gcmRandom \
  --set Cloud.zmDXPSpeed.OffSet=2 --set Cloud.zmDXPSpeed.Depth=0.03 \
  --set Cloud.zmDXPSpeed.Mode=gcmRandom \
  --set Cloud.zmDXPPan.Depth=20 --set Cloud.zmDXPPan.Mode=gcmSin --set Cloud.zmDXPPan.Speed=0.3 \
  --set Cloud.zmDXPVolumedB.OffSet=-15

# The beat taken apart: grains at speed 1 from random places in the last two beats, so the rhythm
# stutters. A grain reaching further back than the cloud has heard is silent, so the reach stays
# short for a sheet that sounds from its first second; three generators keep the beat's own
# rests from adding up to holes.
make_sheet PulseScatter pulse.wav \
  --set Cloud.zmDXGenerators=3 --set Cloud.zmDXPLength.OffSet=0.09 \
  --set Cloud.zmDXPOverLap.OffSet=0.12 \
  --set Cloud.zmDXPDelay.Depth=1 --set Cloud.zmDXPDelay.Mode=gcmRandom \
  --set Cloud.zmDXPPan.Depth=20 --set Cloud.zmDXPPan.Mode=gcmRandom \
  --set Cloud.zmDXPVolumedB.OffSet=-10

# The pad slowed an octave down and smeared: long, overlapping grains. The loop leaves out the
# sound's fade-in and fade-out (0.6 s to 8.8 s), which would be a silent gap at every turn.
make_sheet DroneDrift drone.wav \
  --set File1.zmDXStartSampleCount=26460 --set File1.zmDXStopSampleCount=388080 \
  --set Cloud.zmDXGenerators=8 --set Cloud.zmDXPLength.OffSet=0.6 \
  --set Cloud.zmDXPOverLap.OffSet=0.3 \
  --set Cloud.zmDXPDelay.Depth=1.5 --set Cloud.zmDXPDelay.Mode=gcmRandom \
  --set Cloud.zmDXPSpeed.OffSet=0.5 --set Cloud.zmDXPSpeed.Depth=0.01 \
  --set Cloud.zmDXPSpeed.Mode=gcmRandom \
  --set Cloud.zmDXPPan.Depth=20 --set Cloud.zmDXPPan.Mode=gcmRandom \
  --set Cloud.zmDXPVolumedB.OffSet=-12
