#!/usr/bin/env bash
# The cloud benchmark through the whole program graph: a 10 s mono source looping in file
# player 1 feeds the cloud; D grains per second of 50 ms on a Hann window, each reading from a
# random place in the source (delay 0 .. 9.9 s), at a random speed between 0.5 and 2 (one octave
# down to one octave up) and a random pan, filter bypassed, stereo at 44100 Hz.
# Usage: scripts/bench_cloud.sh [D=10000] [SECONDS=60] [PROGRAM=build/app/nimbulodovo]
# Prints the real-time factor of the whole graph (by CPU and by wall-clock time) and the time per
# grain-sample (the graph's time over the grain-samples rendered: an upper bound for the grain
# loop alone).
set -euo pipefail
cd "$(dirname "$0")/.."
grains_per_second=${1:-10000}
seconds=${2:-60}
program=${3:-build/app/nimbulodovo}
# Each generator starts a grain every 10 ms; the cloud has at most 128 generators.
generators=$(( (grains_per_second + 99) / 100 ))
if [ "$generators" -lt 1 ] || [ "$generators" -gt 128 ]; then
  echo "bench_cloud.sh: D must lie between 1 and 12800 grains per second" >&2
  exit 2
fi
output=$(mktemp --suffix=.wav)
trap 'rm -f "$output"' EXIT
exec "$program" --render "$output" --seconds "$seconds" --rate 44100 --block 256 --channels 2 \
  --bench \
  --set File1.zmDXFilename="$PWD/data/samples/drone.wav" --set File1.zmDXLoop=true \
  --set File1.zmDXPlay=true --set VolFile1.zmDXVolumedB=0 \
  --set VolCloudL.zmDXVolumedB=0 --set VolOutL.zmDXVolumedB=0 \
  --set Cloud.zmDXGenerators="$generators" --set Cloud.zmDXWindowType=grwHanning \
  --set Cloud.zmDXSampleCountTable=1024 --set Cloud.zmDXIIRMode=iirBypass \
  --set Cloud.zmDXPLength.OffSet=0.05 --set Cloud.zmDXPOverLap.OffSet=0.01 \
  --set Cloud.zmDXPDelay.OffSet=0 --set Cloud.zmDXPDelay.Depth=9.9 \
  --set Cloud.zmDXPDelay.Mode=gcmRandom \
  --set Cloud.zmDXPSpeed.OffSet=1.25 --set Cloud.zmDXPSpeed.Depth=0.75 \
  --set Cloud.zmDXPSpeed.Mode=gcmRandom \
  --set Cloud.zmDXPPan.OffSet=50 --set Cloud.zmDXPPan.Depth=50 --set Cloud.zmDXPPan.Mode=gcmRandom \
  --set Cloud.zmDXPVolumedB.OffSet=-40
