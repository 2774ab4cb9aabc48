#!/usr/bin/env bash
# Makes the sample sounds shipped in data/samples: a spoken phrase and three synthesised
# sources, each a different kind of material for the cloud (speech, struck tones, a beat, a pad).
# Mono, 44100 Hz, 16 bit, a few seconds each. Needs espeak-ng and sox (Debian packages).
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || sudo apt-get install -y "$tool"
done
out=data/samples
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
format=(-r 44100 -c 1 -b 16)

# Speech: consonants and vowels give grains with very different colours.
espeak-ng -v en-gb -s 135 -p 45 -w "$tmp/voice.wav" \
  "Clouds of sound drift over the stage, and every grain remembers a voice."
sox "$tmp/voice.wav" "${format[@]}" "$out/voice.wav" gain -6 highpass 80 fade 0 0 0.05 \
  reverb 20 50 60 norm -1

# Struck tones: inharmonic partials dying away, a short falling figure.
notes=(660 587.3 523.3 440 392 523.3)
parts=()
for i in "${!notes[@]}"; do
  f=${notes[$i]}
  # Each tone starts 0.45 s after the one before and rings under the next.
  sox -n "${format[@]}" "$tmp/bell$i.wav" synth 1.6 sine "$f" sine "$(bc -l <<<"$f*2.76")" \
    sine "$(bc -l <<<"$f*5.4")" remix - fade p 0.002 1.6 1.5 vol 0.3 pad "$(bc -l <<<"$i*0.45")"
  parts+=("$tmp/bell$i.wav")
done
sox -m "${parts[@]}" "$tmp/bells-seq.wav"
sox "$tmp/bells-seq.wav" "${format[@]}" "$out/bells.wav" reverb 35 norm -1

# A beat: a low thump on each beat, noise ticks between, 120 beats per minute.
sox -n "${format[@]}" "$tmp/kick.wav" synth 0.25 sine 110:40 fade p 0.001 0.25 0.2
sox -n "${format[@]}" "$tmp/tick.wav" synth 0.08 whitenoise gain -6 highpass 5000 fade p 0.001 0.08 0.07 \
  vol 0.4
sox -n "${format[@]}" "$tmp/rest.wav" trim 0 0.17
sox -n "${format[@]}" "$tmp/rest2.wav" trim 0 0.17
sox "$tmp/kick.wav" "$tmp/tick.wav" "$tmp/rest.wav" "$tmp/bar.wav"
sox "$tmp/bar.wav" "$tmp/bar.wav" "$tmp/bar.wav" "$tmp/bar.wav" "$tmp/bar.wav" "$tmp/bar.wav" \
  "$tmp/bar.wav" "$tmp/bar.wav" "${format[@]}" "$out/pulse.wav" norm -1

# A pad: detuned saw chord through a low-pass, gently beating. Ten seconds: it is also the
# source of the cloud benchmark (scripts/bench_cloud.sh).
sox -n "${format[@]}" "$out/drone.wav" synth 10 sawtooth 110 sawtooth 110.7 sawtooth 164.8 \
  sawtooth 220.4 remix - lowpass 900 tremolo 0.4 20 fade 0.6 10 1.2 norm -2

for f in "$out"/*.wav; do
  soxi -D "$f" | xargs printf '%s: %.2f s\n' "$f"
done
