#!/bin/sh
# Starts the window program under a virtual display with its own configuration and data folders,
# lets it run, closes it with SIGTERM and says whether it kept the start sheet.
# Usage: window_opens_and_closes.sh PROGRAM SCRATCH_FOLDER
program=$1
home=$2
rm -rf "$home"
mkdir -p "$home/config" "$home/data"
XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" xvfb-run -a sh -c '
  "$0" 2>&1 &
  pid=$!
  sleep 4
  kill -TERM $pid
  wait $pid
  echo exit=$?' "$program"
if [ -s "$home/data/NimbuloDovo/NimbuloDovo.nbx" ]; then
  echo "kept NimbuloDovo.nbx"
fi
