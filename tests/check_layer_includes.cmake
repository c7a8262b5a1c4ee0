# A library may include only its own headers and those of the libraries it
# links: kit_io; data (kit_io); script (data, kit_io); kit (kit_io); the game
# (all of them); tools (script, data, kit_io). kit_io and kit share src/kit:
# a file there belongs to kit_io when src/kit/CMakeLists.txt lists its .cpp or
# .h among orbe_kit_io's sources.
# Run with -DSOURCE_DIR=<tree> to check that tree, or with -DSELF_TEST=ON to
# prove on a scratch tree that the check catches each kind of breach.

cmake_minimum_required(VERSION 3.25)

set(allowed_kit_io "kit_io")
set(allowed_data "kit_io;data")
set(allowed_script "kit_io;data;script")
set(allowed_kit "kit_io;kit")
set(allowed_game "kit_io;data;script;kit;game")
set(allowed_tools "kit_io;data;script;tools")
set(game_dirs engine scenario graphics text sound screens debug)

# The base names (without extension) of the files orbe_kit_io is built from.
function(kit_io_names root out)
  file(READ ${root}/src/kit/CMakeLists.txt text)
  string(REGEX MATCH "add_library\\(orbe_kit_io[^)]*\\)" block "${text}")
  string(REGEX MATCHALL "[A-Za-z0-9_]+\\.(cpp|h)" files "${block}")
  set(names "")
  foreach(f ${files})
    string(REGEX REPLACE "\\.(cpp|h)$" "" name ${f})
    list(APPEND names ${name})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The library of a path relative to the tree ("src/kit/files.h", "data/archive_set.h").
function(layer_of path kit_io out)
  string(REGEX REPLACE "^src/" "" path "${path}")
  string(REGEX MATCH "^[a-z_]+" dir "${path}")
  get_filename_component(name "${path}" NAME_WE)
  if(dir STREQUAL "kit")
    if(name IN_LIST kit_io)
      set(layer kit_io)
    else()
      set(layer kit)
    endif()
  elseif(dir STREQUAL "data" OR dir STREQUAL "script" OR dir STREQUAL "tools")
    set(layer ${dir})
  elseif(dir IN_LIST game_dirs)
    set(layer game)
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

function(find_breaches root out)
  kit_io_names(${root} kit_io)
  file(GLOB_RECURSE sources RELATIVE ${root}
    ${root}/src/*.cpp ${root}/src/*.h ${root}/tools/*.cpp ${root}/tools/*.h)
  set(found "")
  foreach(f ${sources})
    layer_of("${f}" "${kit_io}" from)
    if(NOT from)
      continue()
    endif()
    file(STRINGS ${root}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX MATCH "\"[^\"]+\"" header "${line}")
      string(REPLACE "\"" "" header "${header}")
      layer_of("${header}" "${kit_io}" to)
      if(to AND NOT to IN_LIST "allowed_${from}")
        list(APPEND found "${f} (${from}) includes ${header} (${to})")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  set(tree ${CMAKE_CURRENT_BINARY_DIR}/layer-check-self-test)
  set(kit_lists "add_library(orbe_kit_io STATIC\n  files.cpp\n  byte_order.h\n)\nadd_library(orbe_kit STATIC\n  kit.cpp\n)\n")
  # Each case: the file, what it includes. Every one is a breach.
  set(cases
    "src/data/reader.cpp|engine/engine.h" "src/data/reader.h|kit/kit.h" "src/data/reader.cpp|script/command.h"
    "src/script/compiler.cpp|graphics/layers.h" "src/script/compiler.cpp|kit/input_state.h"
    "src/kit/files.cpp|kit/kit.h" "src/kit/byte_order.h|data/archive_set.h" "src/kit/kit.cpp|engine/engine.h"
    "src/kit/kit.cpp|script/command.h" "tools/main.cpp|kit/kit.h" "tools/main.cpp|screens/choices.h")
  foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 header)
    file(REMOVE_RECURSE ${tree})
    file(WRITE ${tree}/src/kit/CMakeLists.txt "${kit_lists}")
    file(WRITE ${tree}/${file} "#include <vector>\n  #  include \"${header}\"\n")
    find_breaches(${tree} found)
    if(NOT found)
      message(FATAL_ERROR "the check missed ${file} including ${header}")
    endif()
  endforeach()
  # What each layer may include passes.
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/src/kit/CMakeLists.txt "${kit_lists}")
  file(WRITE ${tree}/src/data/reader.cpp "#include \"kit/byte_order.h\"\n#include \"kit/files.h\"\n#include \"data/reader.h\"\n")
  file(WRITE ${tree}/src/script/compiler.cpp "#include \"data/reader.h\"\n#include \"kit/files.h\"\n")
  file(WRITE ${tree}/src/kit/kit.cpp "#include \"kit/files.h\"\n#include \"kit/input_state.h\"\n")
  file(WRITE ${tree}/src/graphics/layers.cpp "#include \"kit/kit.h\"\n#include \"script/command.h\"\n#include \"engine/engine.h\"\n")
  file(WRITE ${tree}/tools/main.cpp "#include \"tool_commands.h\"\n#include \"script/command.h\"\n#include \"kit/files.h\"\n")
  find_breaches(${tree} found)
  file(REMOVE_RECURSE ${tree})
  if(found)
    message(FATAL_ERROR "the check flagged includes that are allowed: ${found}")
  endif()
  return()
endif()

find_breaches(${SOURCE_DIR} found)
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "a library includes a header of a library it does not link:\n${found}")
endif()
