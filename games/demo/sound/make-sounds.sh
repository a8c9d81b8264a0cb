#!/usr/bin/env bash
# Synthesises the demo game's sound into OUT_DIR/Bgm and OUT_DIR/Wave as Ogg Vorbis files:
# music from sox tones and chords, effects from noise, voices from espeak-ng (voices.txt).
# A file is made again only when its recipe has changed. The same recipes give the same bytes.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: make-sounds.sh OUT_DIR VOICES_FILE
Makes OUT_DIR/Bgm/<number>.ogg (music), OUT_DIR/Wave/<name>.ogg (effects) and one voice per line
of VOICES_FILE ("name|speaker|kana text", speaker one of keeper, girl, father), in espeak-ng's
Japanese voice when it has one. Needs sox, espeak-ng and oggenc (Debian packages sox,
espeak-ng, vorbis-tools).
EOF
}

if [ $# -eq 1 ] && { [ "$1" = "--help" ] || [ "$1" = "-h" ]; }; then usage; exit 0; fi
if [ $# -ne 2 ]; then usage >&2; exit 2; fi
out="$1"
voices="$2"
for tool in sox espeak-ng oggenc; do
  command -v "$tool" >/dev/null || { echo "make-sounds.sh: $tool is not installed" >&2; exit 1; }
done
[ -r "$voices" ] || { echo "make-sounds.sh: cannot read $voices" >&2; exit 1; }
mkdir -p "$out/Bgm" "$out/Wave" "$out/.recipes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# sox in repeatable mode: its noise and dither are seeded the same on every run.
s() { sox -R -V1 "$@"; }

# ---- music ------------------------------------------------------------------------------------
# A song is a list of bars, each a chord written as notes joined by ":" (root first), optionally
# followed by "/" and a tune of four quarter notes joined by "," ("-" rests). Every bar gets a
# soft pad of the chord, a bass note, an arpeggio of eighth notes over the chord tones an octave
# up, and its tune on a sine voice. The instrument of each layer is the style's.

tune() {  # tune FILE SECONDS NOTES: four quarter notes, each with its own short envelope
  local file="$1" len="$2" beat voices=() delays=() i=0
  IFS=, read -r -a notes <<<"$3"
  beat="$(awk -v l="$len" 'BEGIN { printf "%.4f", l / 4 }')"
  for n in "${notes[@]}"; do
    if [ "$n" != "-" ]; then
      voices+=(sine "$n")
      delays+=("$(awk -v b="$beat" -v i="$i" 'BEGIN { printf "%.4f", b * i }')")
    fi
    i=$((i + 1))
  done
  if [ ${#voices[@]} -eq 0 ]; then
    s -n -r 44100 -c 1 "$file" trim 0 "$len"
    return
  fi
  s -n -r 44100 -c "$((${#voices[@]} / 2))" "$file" synth "$beat" "${voices[@]}" \
    fade q 0.02 "$beat" 0.12 delay "${delays[@]}" remix - pad 0 "$len" trim 0 "$len" gain -9
}

bar() {  # bar FILE SECONDS CHORD[/TUNE] PAD_WAVE ARP_WAVE ARP_GAIN
  local file="$1" len="$2" chord="${3%%/*}" padwave="$4" arpwave="$5" arpgain="$6"
  local melody=""
  [ "$3" != "$chord" ] && melody="${3#*/}"
  IFS=: read -r -a notes <<<"$chord"
  local pad=() arp=() delays=() i
  for n in "${notes[@]}"; do pad+=("$padwave" "$n"); done
  local step
  step="$(awk -v l="$len" 'BEGIN { printf "%.4f", l / 8 }')"
  for ((i = 0; i < 8; i++)); do
    local n="${notes[$((i % ${#notes[@]}))]}"
    local octave="${n: -1}"
    arp+=("$arpwave" "${n%?}$((octave + 1))")
    delays+=("$(awk -v s="$step" -v i="$i" 'BEGIN { printf "%.4f", s * i }')")
  done
  s -n -r 44100 -c "${#notes[@]}" "$work/pad.wav" synth "$len" "${pad[@]}" remix - \
    fade q 0.3 "$len" 0.3 gain -6
  s -n -r 44100 -c 8 "$work/arp.wav" synth "$len" "${arp[@]}" delay "${delays[@]}" remix - \
    trim 0 "$len" gain "$arpgain"
  local root="${notes[0]}"
  s -n -r 44100 -c 1 "$work/bass.wav" synth "$len" triangle "${root%?}2" fade q 0.05 "$len" 0.4 \
    gain -10
  if [ -n "$melody" ]; then
    tune "$work/tune.wav" "$len" "$melody"
    s -m "$work/pad.wav" "$work/arp.wav" "$work/bass.wav" "$work/tune.wav" "$file"
  else
    s -m "$work/pad.wav" "$work/arp.wav" "$work/bass.wav" "$file"
  fi
}

song() {  # song OUT BPM PAD_WAVE ARP_WAVE ARP_GAIN CHORD...
  local outfile="$1" bpm="$2" padwave="$3" arpwave="$4" arpgain="$5"
  shift 5
  local len k=0 bars=()
  len="$(awk -v b="$bpm" 'BEGIN { printf "%.4f", 240 / b }')"
  for chord in "$@"; do
    bar "$work/bar$k.wav" "$len" "$chord" "$padwave" "$arpwave" "$arpgain"
    bars+=("$work/bar$k.wav")
    k=$((k + 1))
  done
  s "${bars[@]}" "$work/song.wav"
  s "$work/song.wav" -c 2 "$outfile" reverb 40 50 70 norm -3
}

bgm_1() {  # the title
  song "$1" 70 sine pluck -6 A3:C4:E4/E5,D5,C5,E5 F3:A3:C4/F5,E5,C5,A4 C4:E4:G4/G4,C5,E5,G5 \
    G3:B3:D4/F5,D5,B4,G4 A3:C4:E4/A4,C5,E5,A5 F3:A3:C4/G5,F5,E5,C5 D3:F3:A3/D5,F5,A5,F5 \
    E3:G#3:B3/E5,-,G#4,B4
}
bgm_2() { song "$1" 76 sine pluck -3 C4:E4:G4 A3:C4:E4 F3:A3:C4 G3:B3:D4 C4:E4:G4 E3:G3:B3 F3:A3:C4 G3:B3:D4; }
bgm_3() { song "$1" 64 triangle sine -8 F3:A3:C4 D3:F3:A3 A#3:D4:F4 C4:E4:G4 F3:A3:C4 D3:F3:A3 G3:A#3:D4 C4:E4:G4; }
bgm_4() {  # Akari
  song "$1" 72 sine triangle -9 G3:B3:D4/B4,D5,G5,D5 E3:G3:B3/D5,E5,G5,E5 C4:E4:G4/E5,D5,C5,G4 \
    D4:F#4:A4/A4,B4,C5,D5 G3:B3:D4/B4,-,D5,G5 B3:D4:F#4/F#5,D5,B4,D5 C4:E4:G4/E5,G5,E5,C5 \
    D4:F#4:A4/D5,-,A4,-
}
bgm_6() { song "$1" 112 sawtooth square -16 E3:G3:B3 C3:E3:G3 E3:G3:B3 B2:D#3:F#3 E3:G3:B3 C3:E3:G3 A2:C3:E3 B2:D#3:F#3; }
bgm_7() {  # dawn
  song "$1" 84 sine pluck -5 D4:F#4:A4/F#5,A5,D6,A5 A3:C#4:E4/E5,A5,C#6,A5 B3:D4:F#4/D5,F#5,B5,F#5 \
    G3:B3:D4/D5,G5,B5,G5 D4:F#4:A4/A5,F#5,D5,F#5 A3:C#4:E4/E5,C#5,A4,C#5 G3:B3:D4/B4,D5,G5,B5 \
    A3:C#4:E4/A5,-,E5,-
}

bgm_5() {  # the storm: a low minor drone under wind
  song "$work/tones.wav" 60 sawtooth sine -12 D3:F3:A3 A#2:D3:F3 G2:A#2:D3 A2:C#3:E3
  local len
  len="$(sox --i -D "$work/tones.wav")"
  s -n -r 44100 -c 2 "$work/wind.wav" synth "$len" brownnoise lowpass 500 tremolo 0.25 60 gain -14
  s -m "$work/tones.wav" "$work/wind.wav" "$1" lowpass 2500 norm -8
}

# ---- effects ------------------------------------------------------------------------------------
wave_logo() { s -n -r 44100 -c 2 "$1" synth 2.5 sine 880 sine 1318.5 fade q 0.01 2.5 2.3 reverb 50 norm -4; }
wave_click() { s -n -r 44100 -c 2 "$1" synth 0.06 sine 1400 fade q 0.002 0.06 0.05 norm -8; }
wave_wave() { s -n -r 44100 -c 2 "$1" synth 8 pinknoise lowpass 900 tremolo 0.125 85 norm -8; }
wave_rain() {
  s -n -r 44100 -c 2 "$work/hiss.wav" synth 6 pinknoise highpass 1500 lowpass 9000
  s -n -r 44100 -c 2 "$work/rumble.wav" synth 6 brownnoise lowpass 300 gain -6
  s -m "$work/hiss.wav" "$work/rumble.wav" "$1" norm -9
}
wave_thunder() {
  s -n -r 44100 -c 2 "$work/crack.wav" synth 0.25 whitenoise lowpass 3000 fade q 0 0.25 0.24
  s -n -r 44100 -c 2 "$work/roll.wav" synth 3.5 brownnoise lowpass 250 tremolo 3 40 \
    fade q 0.05 3.5 3.2 gain 6
  s -m "$work/crack.wav" "$work/roll.wav" "$1" reverb 60 norm -2
}
thump() { s -n -r 44100 -c 2 "$1" synth "$2" sine "$3" fade q 0.002 "$2" "$2" gain 0 pad 0 "$4"; }
wave_knock() {
  thump "$work/k.wav" 0.09 110 0.22
  s "$work/k.wav" "$work/k.wav" "$work/k.wav" "$1" reverb 20 norm -3
}
wave_door() {
  s -n -r 44100 -c 2 "$1" synth 0.6 brownnoise lowpass 400 fade q 0.005 0.6 0.55 reverb 50 norm -2
}
wave_step() {
  thump "$work/t.wav" 0.07 80 0.28
  s "$work/t.wav" "$work/t.wav" "$work/t.wav" "$work/t.wav" "$work/t.wav" "$work/t.wav" "$1" \
    reverb 40 norm -4
}
wave_horn() {
  s -n -r 44100 -c 2 "$1" synth 3 sawtooth 98 sawtooth 147 lowpass 700 fade q 0.4 3 1.0 \
    reverb 80 norm -3
}
wave_switch() {
  s -n -r 44100 -c 2 "$work/clank.wav" synth 0.12 square 320 whitenoise fade q 0 0.12 0.1 gain -6
  s -n -r 44100 -c 2 "$work/hum.wav" synth 1.2 sine 60 sine 120 fade q 0.2 1.2 0.6 gain -10 pad 0.1
  s -m "$work/clank.wav" "$work/hum.wav" "$1" norm -4
}

# ---- voices -------------------------------------------------------------------------------------
# The Japanese voice when espeak-ng has it, else its default one.
language=ja
espeak-ng --voices=ja | grep -q ' ja ' || language=en

speak() {  # speak OUT SPEAKER TEXT
  local voice
  case "$2" in
    keeper) voice=(-v "$language" -p 25 -s 135) ;;
    father) voice=(-v "$language" -p 45 -s 150) ;;
    girl) voice=(-v "$language+f3" -p 75 -s 160) ;;
    *) echo "make-sounds.sh: unknown speaker '$2'" >&2; return 1 ;;
  esac
  espeak-ng "${voice[@]}" -w "$work/voice.wav" "$3"
  s "$work/voice.wav" -r 44100 -c 2 "$1" pad 0.05 0.1 norm -2
}

# ---- making each file once ----------------------------------------------------------------------
# produce NAME RECIPE COMMAND...: runs COMMAND with a temporary WAV path appended, encodes it
# to $out/NAME, and remembers the recipe text.
made=()
produce() {
  local name="$1" recipe="$2"
  shift 2
  made+=("$name")
  local memo="$out/.recipes/${name//\//_}"
  if [ -f "$out/$name" ] && [ -f "$memo" ] && [ "$(cat "$memo")" = "$recipe" ]; then return 0; fi
  "$@" "$work/sound.wav"
  # The engine plays 16-bit stereo at 44100 Hz.
  s "$work/sound.wav" -b 16 -e signed-integer -r 44100 -c 2 "$work/final.wav"
  oggenc -Q -q 3 -s 1 -o "$out/$name.tmp" "$work/final.wav"
  mv "$out/$name.tmp" "$out/$name"
  printf '%s' "$recipe" >"$memo"
  echo "made $name"
}

# Each recipe holds the functions it runs, the encoding step included.
base="$(declare -f s produce)"
for n in 1 2 3 4 5 6 7; do
  produce "Bgm/$n.ogg" "$base$(declare -f bar song "bgm_$n")" "bgm_$n"
done
for effect in logo click wave rain thunder knock door step horn switch; do
  produce "Wave/$effect.ogg" "$base$(declare -f thump "wave_$effect")" "wave_$effect"
done
voice() { speak "$3" "$1" "$2"; }  # voice SPEAKER TEXT WAV
while IFS='|' read -r name speaker text; do
  case "$name" in '' | '#'*) continue ;; esac
  produce "Wave/$name.ogg" "$base$(declare -f speak voice)$language|$speaker|$text" voice \
    "$speaker" "$text"
done <"$voices"

# Files whose recipe is gone go too.
for file in "$out"/Bgm/* "$out"/Wave/*; do
  [ -e "$file" ] || continue
  name="${file#"$out"/}"
  case " ${made[*]} " in
    *" $name "*) ;;
    *)
      rm -f "$file" "$out/.recipes/${name//\//_}"
      echo "removed $name"
      ;;
  esac
done
