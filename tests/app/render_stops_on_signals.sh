#!/bin/sh
# Sends SIGINT, then SIGTERM, to a long render once it has written some sound: each must stop it
# at once with the shell's status for the signal (130, 143), one line saying so, and a wave file
# whose header counts every byte written after it.
# Usage: render_stops_on_signals.sh PROGRAM WORK_FOLDER [--set ...]
program=$1
work=$2
shift 2
mkdir -p "$work"
for sig in INT TERM; do
  out="$work/$sig.wav"
  rm -f "$out"
  "$program" --render "$out" --seconds 3600 --builtin NEWMUTE "$@" 2>"$work/$sig.txt" &
  pid=$!
  for i in $(seq 300); do
    [ "$(stat -c %s "$out" 2>/dev/null || echo 0)" -gt 1000000 ] && break
    sleep 0.1
  done
  kill -$sig $pid
  wait $pid
  echo "$sig exit=$?"
  cat "$work/$sig.txt"
  size=$(stat -c %s "$out")
  riff=$(od -An -tu4 -j4 -N4 "$out" | tr -d ' ')
  data=$(od -An -tu4 -j40 -N4 "$out" | tr -d ' ')
  if [ "$data" -gt 0 ] && [ "$data" -eq $((size - 44)) ] && [ "$riff" -eq $((size - 8)) ]; then
    echo "$sig: the header counts the $data bytes"
  else
    echo "$sig: the header counts $data of $((size - 44)) bytes"
  fi
done
