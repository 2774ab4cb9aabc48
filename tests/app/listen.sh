# What a listener asks of a rendered sheet, for the render scripts to source: it sounds, never
# clips and keeps a dB of headroom (the program's --bench figures), and after its first half
# second neither channel falls silent (below -60 dBFS) for more than 200 ms (ffmpeg's silence
# detection, channel by channel).
# listen NAME WAV REPORT: says what is wrong and fails, or stays quiet.
listen() {
  case $3 in
  *"peak: -inf"* | *"output is silent"*) echo "$1 is silent"; return 1 ;;
  esac
  case $3 in
  *", 0 samples clipped"*) ;;
  *) echo "$1 clips: $3"; return 1 ;;
  esac
  peak=$(printf '%s\n' "$3" | sed -n 's/^peak: \(-[0-9.]*\) dBFS.*/\1/p')
  [ -n "$peak" ] && awk -v p="$peak" 'BEGIN { exit !(p <= -1.0) }' || {
    echo "$1 peaks at ${peak:-?} dBFS, less than 1 dB below full scale"
    return 1
  }
  holes=$(ffmpeg -hide_banner -nostats -nostdin -ss 0.5 -i "$2" \
    -af silencedetect=noise=-60dB:duration=0.2:mono=1 -f null - 2>&1 | grep silence_start)
  [ -z "$holes" ] || { printf '%s falls silent after its first half second:\n%s\n' "$1" "$holes"; return 1; }
}
