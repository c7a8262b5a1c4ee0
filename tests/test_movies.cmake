# Test movies made at build time with ffmpeg (scripts/setup.sh installs it).
# numbered.mpg: 160 x 120, 25 frames a second, 2 seconds, MPEG-1 with MP2
# sound (a 440 Hz sine at half of full scale). The top half of every picture
# carries its frame number as eight blocks, bit i in block i from the left
# (white 1, black 0); the bottom half is green, so a screenshot tells both that
# the movie shows and which frame it is. quiet.mpg is the same without sound.
find_program(ORBE_FFMPEG ffmpeg REQUIRED)
set(ORBE_TEST_MOVIES ${PROJECT_BINARY_DIR}/test-movies)
set(numbered_video
  "color=c=black:s=160x120:r=25:d=2,format=yuv420p,geq=lum='if(lt(Y,H/2),if(mod(floor(N/pow(2,floor(X*8/W))),2),235,16),145)':cb='if(lt(Y,H/2),128,54)':cr='if(lt(Y,H/2),128,34)'")
add_custom_command(
  OUTPUT ${ORBE_TEST_MOVIES}/numbered.mpg ${ORBE_TEST_MOVIES}/quiet.mpg
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBE_TEST_MOVIES}
  COMMAND ${ORBE_FFMPEG} -v error -y -f lavfi -i ${numbered_video}
          -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t):s=48000:d=2"
          -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 192k -ac 2 -f mpeg ${ORBE_TEST_MOVIES}/numbered.mpg
  COMMAND ${ORBE_FFMPEG} -v error -y -f lavfi -i ${numbered_video}
          -c:v mpeg1video -q:v 2 -f mpeg ${ORBE_TEST_MOVIES}/quiet.mpg
  VERBATIM)
add_custom_target(orbe_test_movies DEPENDS ${ORBE_TEST_MOVIES}/numbered.mpg ${ORBE_TEST_MOVIES}/quiet.mpg)
