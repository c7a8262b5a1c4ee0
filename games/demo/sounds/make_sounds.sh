#!/usr/bin/env bash
# Makes the demo game's sounds from nothing: spoken lines with espeak-ng, an
# effect, a wind ambience and a four-chord music track with sox, Ogg Vorbis
# with oggenc, the music as a streamed "WADY" track with orbe-tool, and the
# numbered Ogg Vorbis tracks of ob_ogm.orb.
# usage: make_sounds.sh ORBE_TOOL WORK_DIR GAME_DIR
set -euo pipefail
tool="$1"; work="$2"; game="$3"
mkdir -p "$work/cv" "$work/se"
cd "$work"

# Voices: "ob_cv\NAME.ogg".
speak() {   # name, espeak voice, text
  espeak-ng -a 60 -v "$2" -w "$1.wav" "$3"
  oggenc -Q -o "cv/$1.ogg" "$1.wav"
}
speak NARR001 en "Welcome to the ORBE demo."
speak YU001 en+m3 "Hi Mina. Nice weather again today."
speak MINA001 en+f3 "Yes. Shall we go for a walk?"
speak YU002 en+m3 "Sure, let's go!"

# Effects: a chime, and a wind ambience that loops.
raw_to_ogg() {   # raw file, rate, channels, ogg file
  oggenc -Q -r -R "$2" -C "$3" -B 16 -o "$4" "$1"
}
sox -n -t raw -r 44100 -c 2 -b 16 -e signed-integer chime.raw synth 1.2 pluck E5 pluck B5 remix - gain -6 channels 2 fade 0 1.2 0.9
raw_to_ogg chime.raw 44100 2 se/CHIME.ogg
sox -n -t raw -r 44100 -c 2 -b 16 -e signed-integer wind.raw synth 4 brownnoise lowpass 500 vol 0.3 fade 0.05 4 0.05
raw_to_ogg wind.raw 44100 2 se/WIND.ogg

# Music: four two-second chords; after the first pass it loops from the second chord.
chords=("C3 E3 G3" "A2 C3 E3" "F2 A2 C3" "G2 B2 D3")
parts=()
for i in 0 1 2 3; do
  set -- ${chords[$i]}
  sox -n -r 44100 -c 1 -b 16 "chord$i.wav" synth 2 pluck "$1" pluck "$2" pluck "$3" remix - gain -14
  parts+=("chord$i.wav")
done
sox "${parts[@]}" -c 2 music.wav
"$tool" wady encode music.wav -o M01.wady --loop-start 88200

# Numbered music through the kit, "ob_ogm\BGM%02d.OGG". While ob_ogm.orb is
# there every numbered track comes from it, so track 1 (the chords) is here as
# Ogg Vorbis too; track 2, a slow arpeggio over a low drone, is played by the movie scene.
oggenc -Q -o BGM01.OGG music.wav
notes=(A3 C4 E4 A4 G4 E4 C4 E4)
parts=()
for i in "${!notes[@]}"; do
  sox -n -r 44100 -c 1 -b 16 "note$i.wav" synth 0.5 pluck "${notes[$i]}" gain -12 fade 0 0.5 0.3
  parts+=("note$i.wav")
done
sox "${parts[@]}" arpeggio.wav
sox -n -r 44100 -c 1 -b 16 drone.wav synth 4 sine A2 gain -24 fade 0.2 4 0.2
sox -m arpeggio.wav drone.wav -c 2 bgm2.wav
oggenc -Q -o BGM02.OGG bgm2.wav
# Track 35, the selection tree's music: two soft, slow chords.
sox -n -r 44100 -c 1 -b 16 tree0.wav synth 3 pluck E3 pluck G3 pluck B3 remix - gain -18 fade 0 3 1.5
sox -n -r 44100 -c 1 -b 16 tree1.wav synth 3 pluck D3 pluck F#3 pluck A3 remix - gain -18 fade 0 3 1.5
sox tree0.wav tree1.wav -c 2 tree.wav
oggenc -Q -o BGM35.OGG tree.wav
"$tool" pack kit "$game/ob_ogm.orb" BGM01.OGG BGM02.OGG BGM35.OGG

"$tool" pack kit "$game/ob_cv.orb" cv/*.ogg
"$tool" pack kit "$game/ob_se.orb" se/*.ogg
"$tool" pack music "$game/ob_bgm.orb" M01.wady
