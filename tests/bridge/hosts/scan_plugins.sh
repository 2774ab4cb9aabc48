#!/usr/bin/env bash
# A real VST 2 host's own scanner loads each of our three plug-ins and must report the name,
# unique ID, kind (instrument or effect) and channel counts the plug-ins publish. The hosts were
# written by others, so they check our ABI definitions from the outside.
# Usage: scan_plugins.sh ardour|qtractor PLUGIN_DIR
# A missing host tool fails the test (scripts/setup.sh installs both hosts).
set -uo pipefail
host=$1
plugin_dir=$(cd "$2" && pwd)

# file             name         id    ins outs kind
expected="
NimbuloSynth       nblSynth3D   zNS3  2   2    instrument
NimbuloSynth3D     nblSynth     zmNS  2   10   instrument
NimbuloFilter3D    nblFilter3D  zNF3  2   10   effect
"
vendor="kolu </tarvinex>"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh home: no cache or blacklist of an earlier scan decides what the host reports.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache XDG_CONFIG_HOME=$work/home/.config
export LXVST_PATH=$plugin_dir VST_PATH=$plugin_dir QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

failures=0
differs() { # PLUGIN FACT REPORTED EXPECTED
  echo "$1.so: $host reports $2 '$3', expected '$4'"
  failures=$((failures + 1))
}

# Prints a unique ID given as a number (decimal or 0x...) as its four characters.
four_chars() {
  local hex
  hex=$(printf '%08x' "$1") || return
  printf '%b' "\\x${hex:0:2}\\x${hex:2:2}\\x${hex:4:2}\\x${hex:6:2}"
}

# Prints the value of attribute $2 in the XML element text $1, entities decoded.
xml_attr() {
  sed -nE "s/.* $2=\"([^\"]*)\".*/\\1/p" <<<"$1" |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g'
}

# ardour-vst-scanner writes one cache file per plug-in: a VST2Cache element naming the binary,
# holding one VST2Info element with the facts.
scan_with_ardour() {
  local scanner
  scanner=$(ls -d /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$scanner" ]; then
    echo "ardour-vst-scanner is missing: install the Debian package ardour (scripts/setup.sh)"
    exit 1
  fi
  LD_LIBRARY_PATH=$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  export LD_LIBRARY_PATH
  local file name id ins outs kind so info
  while read -r file name id ins outs kind; do
    [ -n "$file" ] || continue
    so=$plugin_dir/$file.so
    if ! timeout 30 "$scanner" "$so" >"$work/$file.log" 2>&1; then
      echo "$file.so: ardour-vst-scanner failed:"
      cat "$work/$file.log"
      failures=$((failures + 1))
      continue
    fi
    info=$(grep -rlF "binary=\"$so\"" "$HOME/.cache" 2>/dev/null | head -n 1)
    info=${info:+$(tr '\n' ' ' <"$info" | grep -oE '<VST2Info [^>]*>')}
    if [ -z "$info" ]; then
      echo "$file.so: ardour-vst-scanner wrote no VST2Info for it:"
      cat "$work/$file.log"
      failures=$((failures + 1))
      continue
    fi
    local got_name got_id got_ins got_outs got_vendor got_kind
    got_name=$(xml_attr "$info" name)
    got_id=$(four_chars "$(xml_attr "$info" id)")
    got_ins=$(xml_attr "$info" n_inputs)
    got_outs=$(xml_attr "$info" n_outputs)
    got_vendor=$(xml_attr "$info" creator)
    got_kind="$(xml_attr "$info" category)/is_instrument=$(xml_attr "$info" is_instrument)"
    local want_kind="Effect/is_instrument=0"
    [ "$kind" = instrument ] && want_kind="Instrument/is_instrument=1"
    [ "$got_name" = "$name" ] || differs "$file" name "$got_name" "$name"
    [ "$got_id" = "$id" ] || differs "$file" "unique ID" "$got_id" "$id"
    [ "$got_kind" = "$want_kind" ] || differs "$file" kind "$got_kind" "$want_kind"
    [ "$got_ins" = "$ins" ] || differs "$file" inputs "$got_ins" "$ins"
    [ "$got_outs" = "$outs" ] || differs "$file" outputs "$got_outs" "$outs"
    [ "$got_vendor" = "$vendor" ] || differs "$file" vendor "$got_vendor" "$vendor"
  done <<<"$expected"
}

# qtractor_plugin_scan reads "TYPE:FILE" lines on stdin and answers one line per plug-in:
# VST|name|audio ins:outs|midi ins:outs|params:0|flags|file|index|0xUNIQUEID
# It has no kind of its own: an instrument is the one with a MIDI input.
scan_with_qtractor() {
  local scanner
  scanner=$(ls -d /usr/lib/*/qtractor/qtractor_plugin_scan /usr/lib/qtractor/qtractor_plugin_scan \
    2>/dev/null | head -n 1)
  if [ -z "$scanner" ]; then
    echo "qtractor_plugin_scan is missing: install the Debian package qtractor (scripts/setup.sh)"
    exit 1
  fi
  local file name id ins outs kind so line
  while read -r file name id ins outs kind; do
    [ -n "$file" ] || continue
    so=$plugin_dir/$file.so
    echo "VST:$so" | timeout 30 "$scanner" >"$work/$file.log" 2>&1
    line=$(grep -F "|$so|" "$work/$file.log" | head -n 1)
    if [ -z "$line" ]; then
      echo "$file.so: qtractor_plugin_scan did not list it:"
      cat "$work/$file.log"
      failures=$((failures + 1))
      continue
    fi
    local f_name f_audio f_midi f_id
    IFS='|' read -r _ f_name f_audio f_midi _ _ _ _ f_id <<<"$line"
    local got_kind=effect
    [ "${f_midi%%:*}" -ge 1 ] 2>/dev/null && got_kind=instrument
    [ "$f_name" = "$name" ] || differs "$file" name "$f_name" "$name"
    [ "$(four_chars "$f_id")" = "$id" ] || differs "$file" "unique ID" "$(four_chars "$f_id")" "$id"
    [ "$got_kind" = "$kind" ] || differs "$file" "kind (MIDI ins:outs $f_midi)" "$got_kind" "$kind"
    [ "$f_audio" = "$ins:$outs" ] || differs "$file" "audio ins:outs" "$f_audio" "$ins:$outs"
  done <<<"$expected"
}

case $host in
ardour) scan_with_ardour ;;
qtractor) scan_with_qtractor ;;
*)
  echo "unknown host '$host' (ardour or qtractor)"
  exit 2
  ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$host: $failures fact(s) wrong or missing"
  exit 1
fi
echo "$host reports the names, unique IDs, kinds and channel counts of all three plug-ins"
