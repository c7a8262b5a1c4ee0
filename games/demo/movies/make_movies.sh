#!/usr/bin/env bash
# Makes the demo game's movies from its own pictures and music with ffmpeg and
# packs them into ob_anim.orb:
#   OPENING  six seconds: the sky, a cross-fade to the room at night, a slow
#            zoom, over the first two chords of the demo's music (MPEG-1 + MP2);
#   SKYLOOP  four seconds of the sky drifting sideways, made so that its last
#            picture leads into its first: a movie background that loops.
# usage: make_movies.sh ORBE_TOOL PICTURES_DIR MUSIC_WAV WORK_DIR GAME_DIR
set -euo pipefail
tool="$1"; pictures="$2"; music="$3"; work="$4"; game="$5"
mkdir -p "$work"
cd "$work"

# OPENING: 3 s of sky slowly zooming in, a one-second cross-fade, then the room.
ffmpeg -v error -y \
  -loop 1 -t 3.5 -i "$pictures/BG_SKY.png" \
  -loop 1 -t 3.5 -i "$pictures/BG_ROOM.png" \
  -i "$music" \
  -filter_complex "[0:v]scale=1600:1200,zoompan=z='1+0.0015*on':d=1:s=640x480:fps=25,format=yuv420p[sky];
                   [1:v]scale=640:480,fps=25,format=yuv420p[room];
                   [sky][room]xfade=transition=fade:duration=1:offset=2.5,trim=duration=6[v];
                   [2:a]atrim=duration=6,afade=t=out:st=5:d=1[a]" \
  -map "[v]" -map "[a]" -c:v mpeg1video -b:v 2500k -c:a mp2 -b:a 192k -ar 44100 -f mpeg OPENING.mpg

# SKYLOOP: two soft clouds drift across the sky and wrap around: after four
# seconds they are where they began, so the loop has no seam.
cloud() {   # x speed in pixels a second, y centre, width, height
  echo "exp(-(pow(mod(X-$1*T,640)-320,2)/$3+pow(Y-$2,2)/$4))"
}
bright="90*($(cloud 160 120 9000 900)+$(cloud 320 300 4000 500))"
ffmpeg -v error -y -loop 1 -t 4 -i "$pictures/BG_SKY.png" \
  -filter_complex "[0:v]scale=640:480,fps=25,format=yuv444p,
                   geq=lum='min(235,lum(X,Y)+$bright)':cb='cb(X,Y)+(128-cb(X,Y))*min(1,$bright/90)':cr='cr(X,Y)+(128-cr(X,Y))*min(1,$bright/90)',
                   format=yuv420p,trim=duration=4[v]" \
  -map "[v]" -an -c:v mpeg1video -b:v 2000k -f mpeg SKYLOOP.mpg

"$tool" pack anim "$game/ob_anim.orb" OPENING.mpg SKYLOOP.mpg
