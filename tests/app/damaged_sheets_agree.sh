#!/bin/sh
# Damaged copies of a sample sheet: --dump must give the verdict that loading the sheet gives,
# which --render gives too (exit 0: the sheet loads; 1: it does not). A load that stops at stray
# data loads what came before, and both commands say so.
# Usage: damaged_sheets_agree.sh PROGRAM SHEET_FOLDER WORK_FOLDER
program=$1
sheets=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
good=$sheets/VoiceCrowd.nbx
size=$(stat -c %s "$good")
esc=$(printf '\033')

# A 32-bit little-endian integer, as the sheet stores sizes.
int32() {
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) \
    $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}
patch32() { int32 "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }
u32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
# Where the size field of the first component block is: after its token, class and name.
first_size_at() {
  at=$(($(grep -boa 'zmCOMPONENT2' "$1" | head -1 | cut -d: -f1) + 13))
  at=$((at + 4 + $(u32 "$1" "$at")))
  echo $((at + 4 + $(u32 "$1" "$at")))
}
size_at=$(first_size_at "$good")
block_size=$(u32 "$good" "$size_at")
second_block=$(($(grep -boa 'zmCOMPONENT2' "$good" | sed -n 2p | cut -d: -f1) - 1))

make_case() {
  f=$work/$1.nbx
  case $1 in
  whole) cp "$good" "$f" ;;
  truncated) head -c $((size * 2 / 3)) "$good" >"$f" ;;
  without-end-token) head -c $((size - 6)) "$good" >"$f" ;;
  stray-after-the-end) { cat "$good"; printf 'garbage'; } >"$f" ;;
  stray-between-blocks)
    { head -c "$second_block" "$good"; printf 'x'; tail -c +$((second_block + 1)) "$good"; } >"$f" ;;
  size-too-large) cp "$good" "$f"; patch32 "$f" "$size_at" $((block_size + 1)) ;;
  size-too-small) cp "$good" "$f"; patch32 "$f" "$size_at" $((block_size - 1)) ;;
  size-beyond-the-data) cp "$good" "$f"; patch32 "$f" "$size_at" 2147483647 ;;
  control-bytes-in-a-name)
    { head -c "$second_block" "$good"; printf '\rzmCOMPONENT2\r'; int32 13; printf 'TzmDXTransVol'
      int32 8; printf 'Vol\033\000Out'; int32 2147483647; int32 1; printf '\rzmEND'; } >"$f" ;;
  esac
}

fail=0
check() {
  name=$1
  expected=$2
  make_case "$name"
  f=$work/$name.nbx
  timeout 120 "$program" --dump "$f" >"$f.out" 2>"$f.err"
  dump=$?
  timeout 120 "$program" --render "$f.wav" --seconds 0.1 "$f" >/dev/null 2>"$f.render"
  render=$?
  if [ "$dump" != "$expected" ] || [ "$render" != "$expected" ]; then
    echo "$name: --dump exit $dump, --render exit $render, expected $expected"
    cat "$f.err" "$f.render"
    fail=1
  fi
  if [ "$expected" = 1 ] && ! grep -q "^nimbulodovo: $f: " "$f.err"; then
    echo "$name: the dump does not say why"; cat "$f.err"; fail=1
  fi
}

check whole 0
check truncated 1
check without-end-token 1
check stray-after-the-end 0
check stray-between-blocks 0
check size-too-large 1
check size-too-small 1
check size-beyond-the-data 1
check control-bytes-in-a-name 1

f=$work/stray-between-blocks.nbx
grep -q "^stray data at byte $second_block: " "$f.out" || { echo "the dump hides the stray data"; fail=1; }
grep -q "warning: $f: the load stopped at stray data at byte $second_block" "$f.render" ||
  { echo "the render hides the stray data"; cat "$f.render"; fail=1; }
f=$work/control-bytes-in-a-name.nbx
for said in "$f.err" "$f.render"; do
  grep -qF 'Vol\x1b\x00Out (TzmDXTransVol): size 2147483647' "$said" ||
    { echo "the name is not shown whole and escaped"; cat "$said"; fail=1; }
done
if cat "$work"/*.out "$work"/*.err "$work"/*.render | grep -q "$esc"; then
  echo "a control byte reached the terminal"; fail=1
fi
[ "$fail" = 0 ] && echo "dump and render agree on every damaged sheet"
