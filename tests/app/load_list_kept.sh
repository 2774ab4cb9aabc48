#!/bin/sh
# --play LIST steps through the list by its step time (here the start sheet's, 5 s: the sample
# sheets bring none of their own), a line per sheet; with --save-state the
# list is kept in the per-user data folder, with the entry selected last, and the next start
# reads it from there (a list of that name in the current folder is not read). Without a kept
# list, the sample list beside the program is read.
# Usage: load_list_kept.sh PROGRAM SAMPLE_LIST WORKDIR
program=$1
samples=$2
work=$3
rm -rf "$work"
mkdir -p "$work/cwd"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
kept="$XDG_DATA_HOME/NimbuloDovo/NimbuloDovo.nbl"
selected() { od -An -tu4 -j31 -N4 "$1" | tr -d ' '; }
cd "$work/cwd" || exit 1
echo "no list" >NimbuloDovo.nbl

"$program" --play --seconds 12 --device jack --save-state "$samples" >"$work/first.txt" 2>&1 \
  || { echo "the first play failed"; cat "$work/first.txt"; exit 1; }
grep -q "0.[0-9][0-9] s: sheet 1 of 4: .*/DroneDrift.nbx" "$work/first.txt" \
  && grep -q "[4-6].[0-9][0-9] s: sheet 2 of 4: .*/BellShimmer.nbx" "$work/first.txt" \
  && grep -Eq "(9|1[01]).[0-9][0-9] s: sheet 3 of 4: .*/VoiceCrowd.nbx" "$work/first.txt" \
  || { echo "the list did not step by its time"; cat "$work/first.txt"; exit 1; }
[ -f "$kept" ] || { echo "no list kept at $kept"; cat "$work/first.txt"; exit 1; }
[ "$(selected "$kept")" = 2 ] || { echo "the kept list selects $(selected "$kept"), not entry 3"; exit 1; }
grep -q 'C:' "$kept" && { echo "the kept list holds the stored Windows paths, not the sheets found"; exit 1; }
cp "$kept" "$work/kept-first.nbl"

# The second start reads the kept list and keeps it again as it was.
"$program" --play --seconds 0.3 --device jack --save-state >"$work/second.txt" 2>&1 \
  || { echo "the second play failed"; cat "$work/second.txt"; exit 1; }
grep -q "load list" "$work/second.txt" && { echo "a list was refused"; cat "$work/second.txt"; exit 1; }
cmp -s "$kept" "$work/kept-first.nbl" || { echo "the second start did not read the kept list"; exit 1; }

# Without a kept list: the sample list, from its first entry.
rm "$kept"
"$program" --play --seconds 0.3 --device jack --save-state >"$work/third.txt" 2>&1 \
  || { echo "the third play failed"; cat "$work/third.txt"; exit 1; }
[ "$(selected "$kept")" = 0 ] && [ "$(grep -c nbx "$kept")" -ge 1 ] \
  || { echo "the sample list was not read"; exit 1; }
echo "the list steps by its time and is kept between starts"
