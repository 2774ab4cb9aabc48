#!/bin/sh
# Renders every built-in sheet for two seconds with --builtin, the live input playing a spoken
# phrase for the sheets made for it: NEWMUTE must be silent even with the input, every other
# sheet sound as listen.sh asks and unlike the others; NEWRESET and NEWTHRU sound only from the
# input; the two languages of the beginner sheet must sound the same.
# Usage: render_builtin_sheets.sh PROGRAM PHRASE.wav WORK_FOLDER
. "$(dirname "$0")/listen.sh"
program=$1
phrase=$2
work=$3
mkdir -p "$work"
# The phrase on both input channels, so that both sides of the sheets that pass the input on
# have something to play.
ffmpeg -hide_banner -loglevel error -nostdin -y -i "$phrase" -ac 2 "$work/phrase.wav" || exit 1
phrase=$work/phrase.wav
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
  NEWMUTE:*"peak: -inf"*) ;;
  NEWMUTE:*) echo "NEWMUTE sounds: $report"; exit 1 ;;
  *) listen "$name" "$work/$name.wav" "$report" || exit 1 ;;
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
