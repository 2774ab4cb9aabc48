#!/bin/sh
# Renders every built-in sheet for two seconds with --builtin, the live input playing a spoken
# phrase for the sheets made for it: NEWMUTE must be silent even with the input, every other
# sheet audible and unclipped and unlike the others; NEWRESET and NEWTHRU sound only from the
# input; the two languages of the beginner sheet must sound the same.
# Usage: render_builtin_sheets.sh PROGRAM PHRASE.wav WORK_FOLDER
program=$1
phrase=$2
work=$3
mkdir -p "$work"
for name in NEWRESET NEWMUTE NEWTHRU NEWTOBLA NEWNEWBIE NEWDNEWBIE; do
  case $name in
  NEWRESET | NEWMUTE | NEWTHRU) set -- --input "$phrase" ;;
  *) set -- ;;
  esac
  report=$("$program" --render "$work/$name.wav" --seconds 2 --bench --builtin "$name" "$@" 2>&1) || {
    echo "$name: the render failed: $report"
    exit 1
  }
  case $name:$report in
  NEWMUTE:*"peak: -inf"*) continue ;;
  NEWMUTE:*) echo "NEWMUTE sounds: $report"; exit 1 ;;
  *"peak: -inf"*) echo "$name is silent"; exit 1 ;;
  *", 0 samples clipped"*) ;;
  *) echo "$name clips: $report"; exit 1 ;;
  esac
done
for name in NEWRESET NEWTHRU; do
  case $("$program" --render "$work/$name-quiet.wav" --seconds 2 --bench --builtin "$name" 2>&1) in
  *"peak: -inf"*) ;;
  *) echo "$name sounds without the live input"; exit 1 ;;
  esac
done
cmp -s "$work/NEWNEWBIE.wav" "$work/NEWDNEWBIE.wav" || {
  echo "the English and German beginner sheets sound different"
  exit 1
}
distinct=$(for name in NEWRESET NEWTHRU NEWTOBLA NEWNEWBIE; do cksum <"$work/$name.wav"; done |
  sort -u | wc -l)
[ "$distinct" -eq 4 ] || { echo "two built-in sheets render the same sound"; exit 1; }
echo "the built-in sheets sound as meant, each its own way"
