# Test movies made at build time with ffmpeg (scripts/setup.sh installs it).
# numbered.mpg: 160 x 120, 25 frames a second, 2 seconds, MPEG-1 with MP2
# sound (a 440 Hz sine at half of full scale). The top half of every picture
# carries its frame number as eight blocks, bit i in block i from the left
# (white 1, black 0); the bottom half is green, so a screenshot tells both that
# the movie shows and which frame it is. quiet.mpg is the same without sound.
# sound_first.mpg and picture_first.mpg: 160 x 120, 25 frames a second: one
# black second, then one blue second whose 440 Hz tone starts with its first
# blue picture by the file's timestamps. In sound_first.mpg the sound stream
# begins 150 ms before the first picture, in picture_first.mpg 150 ms after it,
# as encoders often leave them: whoever plays both from their own first sample
# hears the tone 150 ms off. late_blue.mpg: the same with ten black seconds
# and both streams beginning together, for a sound device whose clock runs at
# its own pace: after ten seconds a small difference in rate has grown.
find_program(ORBE_FFMPEG ffmpeg REQUIRED)
set(ORBE_TEST_MOVIES ${PROJECT_BINARY_DIR}/test-movies)
set(numbered_video
  "color=c=black:s=160x120:r=25:d=2,format=yuv420p,geq=lum='if(lt(Y,H/2),if(mod(floor(N/pow(2,floor(X*8/W))),2),235,16),145)':cb='if(lt(Y,H/2),128,54)':cr='if(lt(Y,H/2),128,34)'")
set(blue_second_video "color=c=black:s=160x120:r=25:d=2,format=yuv420p,drawbox=c=blue:t=fill:enable='gte(t,1)'")
add_custom_command(
  OUTPUT ${ORBE_TEST_MOVIES}/numbered.mpg ${ORBE_TEST_MOVIES}/quiet.mpg
         ${ORBE_TEST_MOVIES}/sound_first.mpg ${ORBE_TEST_MOVIES}/picture_first.mpg ${ORBE_TEST_MOVIES}/late_blue.mpg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBE_TEST_MOVIES}
  COMMAND ${ORBE_FFMPEG} -v error -y -f lavfi -i ${numbered_video}
          -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t):s=48000:d=2"
          -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 192k -ac 2 -f mpeg ${ORBE_TEST_MOVIES}/numbered.mpg
  COMMAND ${ORBE_FFMPEG} -v error -y -f lavfi -i ${numbered_video}
          -c:v mpeg1video -q:v 2 -f mpeg ${ORBE_TEST_MOVIES}/quiet.mpg
  COMMAND ${ORBE_FFMPEG} -v error -y -itsoffset 0.15 -f lavfi -i ${blue_second_video}
          -f lavfi -i "aevalsrc='if(gte(t,1.15),0.5*sin(2*PI*440*t),0)':s=48000:d=2.15"
          -fps_mode passthrough -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 192k -ac 2 -f mpeg
          ${ORBE_TEST_MOVIES}/sound_first.mpg
  COMMAND ${ORBE_FFMPEG} -v error -y -f lavfi -i ${blue_second_video}
          -itsoffset 0.15 -f lavfi -i "aevalsrc='if(gte(t,0.85),0.5*sin(2*PI*440*t),0)':s=48000:d=1.85"
          -fps_mode passthrough -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 192k -ac 2 -f mpeg
          ${ORBE_TEST_MOVIES}/picture_first.mpg
  COMMAND ${ORBE_FFMPEG} -v error -y
          -f lavfi -i "color=c=black:s=160x120:r=25:d=11,format=yuv420p,drawbox=c=blue:t=fill:enable='gte(t,10)'"
          -f lavfi -i "aevalsrc='if(gte(t,10),0.5*sin(2*PI*440*t),0)':s=48000:d=11"
          -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 192k -ac 2 -f mpeg ${ORBE_TEST_MOVIES}/late_blue.mpg
  VERBATIM)
add_custom_target(orbe_test_movies DEPENDS ${ORBE_TEST_MOVIES}/numbered.mpg ${ORBE_TEST_MOVIES}/quiet.mpg
                  ${ORBE_TEST_MOVIES}/sound_first.mpg ${ORBE_TEST_MOVIES}/picture_first.mpg
                  ${ORBE_TEST_MOVIES}/late_blue.mpg)
