#!/usr/bin/env bash
# Sets up, builds and runs the program: the window program where a display exists, otherwise
# the headless job (for now: printing the example sheet).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
cmake --build build -j "$(nproc)" --target nimbulodovo
exec build/app/nimbulodovo --dump data/sheets/Example.nbx "$@"
