#!/usr/bin/env bash
# Copies the pictures the HTML help shows from the screenshots (scripts/screenshots.sh) into
# help/images/, so the help shows the program as it looks now. A picture not drawn yet is named
# and skipped.
# Usage: scripts/help_images.sh [SCREENSHOT_FOLDER]   (default out/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
from=${1:-out/screenshots}
pictures=(main sliders-vertical meters xyfield views visual3d question)
mkdir -p help/images
for picture in "${pictures[@]}"; do
  if [ -f "$from/$picture.png" ]; then
    cp "$from/$picture.png" "help/images/$picture.png"
    echo "help/images/$picture.png"
  else
    echo "not drawn yet: $from/$picture.png" >&2
  fi
done
