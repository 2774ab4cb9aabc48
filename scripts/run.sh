#!/usr/bin/env bash
# Sets up, builds and runs the program: where a display exists (DISPLAY or WAYLAND_DISPLAY) it
# opens the main window; otherwise it runs the headless job, rendering a sample sheet (a spoken
# phrase through the granular cloud) to out/render.wav. Arguments replace the job's own:
# scripts/run.sh --render x.wav --seconds 5 S.nbx, or scripts/run.sh S.nbx to open a sheet.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
cmake --build build -j "$(nproc)" --target nimbulodovo
if [ "$#" -gt 0 ]; then
  exec build/app/nimbulodovo "$@"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/nimbulodovo
fi
mkdir -p out
build/app/nimbulodovo --render out/render.wav --seconds 20 --bench data/sheets/VoiceCrowd.nbx
echo "Wrote out/render.wav: 20 s of data/sheets/VoiceCrowd.nbx"
