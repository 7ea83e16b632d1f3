#!/bin/sh
# Synthesises the game's sound clips and music loops into assets/Sound/*.ogg (SoX for the
# synthesis, oggenc to encode). Everything is made from oscillators and seeded noise, so the
# same tools give the same files and no sample of anyone else's is involved.
#   tools/make-sounds.sh            writes assets/Sound/
#   tools/make-sounds.sh OUTDIR     writes somewhere else (to compare with the committed files)
# Needs: sox, vorbis-tools (apt-get install sox vorbis-tools).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/assets/Sound}
for tool in sox oggenc; do
  command -v $tool >/dev/null 2>&1 || { echo "make-sounds: $tool is missing (apt-get install sox vorbis-tools)" >&2; exit 1; }
done
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
RATE=22050

# synth NAME SOX-SYNTH-ARGS... : one mono piece.
synth() {
  name=$1; shift
  sox -R -D -n -r $RATE -c 1 -b 16 "$WORK/$name.wav" "$@"
}
# note NAME LENGTH FREQ [VOICE] : a short tone with a quick attack and a decaying tail.
note() {
  synth "$1" synth "$2" "${4:-sine}" "$3" fade q 0.004 "$2" "$(echo "$2" | awk '{print $1 * 0.7}')"
}
# cat_pieces OUT PIECES... : plays pieces one after another.
cat_pieces() {
  out=$1; shift
  files=""
  for p in "$@"; do files="$files $WORK/$p.wav"; done
  # shellcheck disable=SC2086
  sox -R -D $files "$WORK/$out.wav"
}
# encode NAME [GAIN_DB] : normalises to -6 dBFS minus GAIN_DB and writes NAME.ogg (the headroom
# lets the music and a few effects sound together without clipping).
encode() {
  sox -R -D "$WORK/$1.wav" "$WORK/$1.norm.wav" gain -n -$((${2:-0} + 6))
  oggenc -Q --serial 1 -q 2 -o "$OUT/$1.ogg" "$WORK/$1.norm.wav"
}

# Interface
synth tap synth 0.05 sine 1400 fade q 0.002 0.05 0.04
encode tap 6
synth wheel synth 0.018 square 2400 fade q 0.001 0.018 0.015
encode wheel 8

# A shot per turret model: a popgun, a rifle, a shotgun blast, a cannon, a beam.
synth shot0 synth 0.10 square 520-180 fade q 0.002 0.10 0.08
encode shot0 10
synth shot1 synth 0.09 sawtooth 900-240 fade q 0.001 0.09 0.07
encode shot1 10
synth shot2 synth 0.16 pinknoise lowpass 3000 fade q 0.001 0.16 0.14
encode shot2 9
synth shot3 synth 0.26 sine 140-45 overdrive 8 gain -6 fade q 0.002 0.26 0.22
encode shot3 7
synth shot4 synth 0.22 sine 2200-500 tremolo 40 60 fade q 0.002 0.22 0.16
encode shot4 10

synth hit synth 0.07 brownnoise lowpass 1800 fade q 0.001 0.07 0.06
encode hit 9
synth death synth 0.32 square 420-70 tremolo 24 70 fade q 0.002 0.32 0.25
encode death 9

# Money: coin is the payout of a shot, collect the bottom button.
note c1 0.06 1318.5
note c2 0.22 1975.5
cat_pieces coin c1 c2
encode coin 8
note k1 0.07 1046.5 triangle
note k2 0.07 1318.5 triangle
note k3 0.07 1568.0 triangle
note k4 0.30 2093.0 triangle
cat_pieces collect k1 k2 k3 k4
encode collect 4

# Progress: a floor level, a new floor, a reward window, an ad's reward.
note l1 0.09 523.3 square
note l2 0.09 659.3 square
note l3 0.09 784.0 square
note l4 0.35 1046.5 square
cat_pieces levelup l1 l2 l3 l4
encode levelup 6
synth u1 synth 0.9 sine 392 sine 494 sine 587 fade q 0.15 0.9 0.6
synth u2 synth 0.9 sine 1568 fade q 0.002 0.9 0.85
sox -R -D -m "$WORK/u1.wav" "$WORK/u2.wav" "$WORK/unlock.wav"
encode unlock 3
note r1 0.12 784.0 triangle
note r2 0.12 1046.5 triangle
note r3 0.12 1318.5 triangle
note r4 0.50 1568.0 triangle
cat_pieces reward r1 r2 r3 r4
encode reward 3
note a1 0.05 2637.0
note a2 0.05 3136.0
note a3 0.05 3520.0
note a4 0.40 4186.0
cat_pieces adreward a1 a2 a3 a4
encode adreward 6

# Music: an eight-second loop per world, a plucked melody over a soft bass.
# music WORLD BASS-NOTES MELODY-NOTES (frequencies; a bass note lasts 1 s, a melody note 0.25 s)
music() {
  world=$1 bass=$2 melody=$3
  i=0; parts=""
  for f in $bass; do
    synth "b$world$i" synth 1.0 triangle "$f" fade q 0.02 1.0 0.3 gain -8
    parts="$parts b$world$i"; i=$((i + 1))
  done
  # shellcheck disable=SC2086
  cat_pieces "bass$world" $parts
  i=0; parts=""
  for f in $melody; do
    if [ "$f" = 0 ]; then
      synth "m$world$i" trim 0 0.25
    else
      synth "m$world$i" synth 0.25 pluck "$f" fade q 0.005 0.25 0.12 gain -4
    fi
    parts="$parts m$world$i"; i=$((i + 1))
  done
  # shellcheck disable=SC2086
  cat_pieces "mel$world" $parts
  sox -R -D -m "$WORK/bass$world.wav" "$WORK/mel$world.wav" "$WORK/music$world.wav"
  encode "music$world" 10
}
# World 1: C major, bright.
music 1 "130.8 130.8 174.6 196.0 130.8 130.8 174.6 196.0" \
  "523.3 659.3 784.0 659.3 523.3 659.3 784.0 1046.5 698.5 880.0 1046.5 880.0 784.0 987.8 1174.7 987.8 \
   523.3 659.3 784.0 659.3 523.3 0 784.0 1046.5 698.5 880.0 698.5 587.3 784.0 659.3 523.3 0"
# World 2: A minor, darker.
music 2 "110.0 110.0 87.3 98.0 110.0 110.0 82.4 82.4" \
  "440.0 523.3 659.3 523.3 440.0 523.3 659.3 880.0 349.2 440.0 523.3 440.0 392.0 493.9 587.3 493.9 \
   440.0 523.3 659.3 523.3 440.0 0 659.3 880.0 329.6 415.3 493.9 659.3 415.3 493.9 329.6 0"
echo "make-sounds: wrote $(ls "$OUT"/*.ogg | wc -l) clips to $OUT"
