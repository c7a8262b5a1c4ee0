# Only src/kit may include a platform library's headers or read the real clock.
# Run with -DSOURCE_DIR=<tree> to check src/ and tools/ of that tree, or with
# -DSELF_TEST=ON to prove that every form below is caught.
set(include_forms
  "#[ \t]*include[ \t]*[<\"](SDL|SDL2/|ft2build|freetype/|fontconfig/|png\\.h|pngconf\\.h|jpeglib\\.h|jerror\\.h|turbojpeg|zip\\.h|zlib\\.h|ogg/|vorbis/|libav|libsw|iconv\\.h)")
set(clock_forms
  "std::chrono::(system|steady|high_resolution)_clock|(^|[^A-Za-z0-9_])time\\(|clock_gettime|gettimeofday")
set(forbidden "${include_forms}|${clock_forms}")

function(find_leaks root out)
  file(GLOB_RECURSE sources
    ${root}/src/*.cpp ${root}/src/*.h ${root}/src/*.hpp ${root}/src/*.c
    ${root}/tools/*.cpp ${root}/tools/*.h)
  set(found "")
  foreach(f ${sources})
    if(f MATCHES "/src/kit/")
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "${forbidden}")
    if(lines)
      list(APPEND found "${f}: ${lines}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  set(cases
    "#include <SDL.h>" "#include \"SDL.h\"" "#include <SDL2/SDL_audio.h>" "# include <ft2build.h>"
    "#include FT_FREETYPE_H\n#include <freetype/ftoutln.h>" "#include <fontconfig/fontconfig.h>"
    "#include <png.h>" "#include <jpeglib.h>" "#include <zip.h>" "#include <zlib.h>" "#include <ogg/ogg.h>"
    "#include <vorbis/vorbisfile.h>" "#include <libavformat/avformat.h>" "#include <libswscale/swscale.h>"
    "#include <libavcodec/avcodec.h>" "#include <libavutil/channel_layout.h>" "#include <libswresample/swresample.h>"
    "extern \"C\" {\n#include \"libavformat/avformat.h\"\n}"
    "#include <iconv.h>" "auto t = std::chrono::system_clock::now()" "auto t = std::chrono::steady_clock::now()"
    "time_t t = time(nullptr)" "long t = ::time(0)" "clock_gettime(CLOCK_MONOTONIC, &ts)")
  set(tree ${CMAKE_CURRENT_BINARY_DIR}/platform-check-self-test)
  set(i 0)
  foreach(text IN LISTS cases)
    foreach(place src/graphics tools)
      file(REMOVE_RECURSE ${tree})
      file(WRITE ${tree}/${place}/leak.cpp "${text}\n")
      find_leaks(${tree} found)
      if(NOT found)
        message(FATAL_ERROR "the check missed in ${place}: ${text}")
      endif()
    endforeach()
  endforeach()
  # What looks alike but is not a platform call passes.
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/src/graphics/fine.cpp "int frameTime(int x);\n#include \"kit/kit.h\"\nint64_t runtime(int);\n")
  file(WRITE ${tree}/src/kit/backend.cpp "#include <SDL.h>\n")
  find_leaks(${tree} found)
  file(REMOVE_RECURSE ${tree})
  if(found)
    message(FATAL_ERROR "the check flagged code that is allowed: ${found}")
  endif()
  return()
endif()

find_leaks(${SOURCE_DIR} found)
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "platform code outside src/kit:\n${found}")
endif()
