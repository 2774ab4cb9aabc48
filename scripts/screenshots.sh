#!/usr/bin/env bash
# Draws every family of controls and views offscreen into PNG files under out/screenshots/, after
# a few seconds of a sample sheet played on the offline device, so the meters and the oscilloscope
# show levels, the main window with that sheet (main.png), the device set-up dialogs and the MIDI
# dialog: the pictures reviewers look at. Needs no display.
# Usage: scripts/screenshots.sh [FOLDER]   (default out/screenshots; BUILD_DIR picks the build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
folder=${1:-out/screenshots}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -Wno-dev >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target nimbulodovo
rm -rf "$folder"
# Beside a JACK server (started for the purpose when none runs) the JACK dialogs show a real one.
runner=()
if command -v jackd >/dev/null; then
  runner=(scripts/with_jack.sh)
fi
QT_QPA_PLATFORM=offscreen "${runner[@]}" "$build/app/nimbulodovo" --gallery --screenshots "$folder"
echo "Drew $(ls "$folder"/*.png | wc -l) pictures into $folder"
