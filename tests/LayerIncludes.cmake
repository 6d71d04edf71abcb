# Fails when a folder of src/ includes a header of a layer it must not reach. The layers, each
# reaching only those before it: the engine; its backends (each on the engine alone); the sim
# language on the null backend; inside the game, the sound cues, then the game's components,
# then the scene flow and the shop (neither reaching the other); the scenes; the bot; the app.
# SDL is the SDL backend's and emscripten the web backend's and the app's alone.
#
# A header is judged by where it really is: one spelt relative to the file that includes it
# ("../scenes/GameScene.h") is found on disk first, and that spelling is a fault of its own,
# since every header is named from src/.
#
# Run as `cmake -DSOURCE_DIR=.../src -P LayerIncludes.cmake`; with -DEXPECT=FILE it passes only
# when the faults it finds are exactly FILE's lines (how the check itself is tested).
cmake_minimum_required(VERSION 3.25)
set(faults "")

# Layers by folder, longest first so that a backend is not taken for the engine.
set(layers platform/headless platform/sdl platform/web platform sim services game frontend shop
           scenes app/bot app)
set(reach_platform platform)
set(reach_platform/headless platform platform/headless)
set(reach_platform/sdl platform platform/sdl)
set(reach_platform/web platform platform/web)
set(reach_sim platform platform/headless sim)
set(reach_services platform services)
set(reach_game platform services game)
set(reach_frontend platform services game frontend)
set(reach_shop platform services game shop)
set(reach_scenes platform services game frontend shop scenes)
set(reach_app/bot platform platform/headless sim services game frontend shop scenes app/bot)
set(reach_app ${layers})
# Calls the game's rules make against the layers' order, each by name: the eating sound's pitch
# follows the slime's size, and the wallet re-colours the shop's prices as a purchase is paid.
set(crossings
  "services/AudioController.cpp>game/slime/SlimeScaling.h"
  "game/rewards/GemCounter.cpp>shop/ShopControl.h")
set(sdl_users platform/sdl)
set(emscripten_users platform/web app)

# layer_of(OUT PATH): the layer a path under src/ belongs to, or "" outside every layer.
function(layer_of out path)
  foreach(layer IN LISTS layers)
    string(FIND "${path}" "${layer}/" at)
    if(at EQUAL 0)
      set(${out} "${layer}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
foreach(rel IN LISTS files)
  layer_of(from "${rel}")
  if(from STREQUAL "")
    continue()
  endif()
  get_filename_component(dir "${SOURCE_DIR}/${rel}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1;\\2" parts "${line}")
    list(GET parts 0 quote)
    list(GET parts 1 header)
    if(quote STREQUAL "\"" AND EXISTS "${dir}/${header}")
      get_filename_component(real "${dir}/${header}" ABSOLUTE)
      file(RELATIVE_PATH named "${SOURCE_DIR}" "${real}")
      if(NOT named STREQUAL header)
        list(APPEND faults "src/${rel} spells ${named} as ${header}")
      endif()
      set(header "${named}")
    elseif(header MATCHES "(^|/)\\.\\./")
      # Not beside the file, so named from src/ or a root above it: a climb past the layers.
      list(APPEND faults "src/${rel} climbs out of its folder with ${header}")
      continue()
    endif()
    string(REGEX MATCH "^(SDL|emscripten/)" system "${header}")
    if(system STREQUAL "SDL" AND NOT from IN_LIST sdl_users)
      list(APPEND faults "src/${rel} includes ${header}")
      continue()
    endif()
    if(system STREQUAL "emscripten/" AND NOT from IN_LIST emscripten_users)
      list(APPEND faults "src/${rel} includes ${header}")
      continue()
    endif()
    layer_of(to "${header}")
    if(to STREQUAL "" OR to IN_LIST reach_${from} OR "${rel}>${header}" IN_LIST crossings)
      continue()
    endif()
    list(APPEND faults "src/${rel} includes ${header}")
  endforeach()
endforeach()

if(DEFINED EXPECT)
  file(STRINGS "${EXPECT}" expected)
  if(NOT faults STREQUAL expected)
    list(JOIN faults "\n  " found)
    message(FATAL_ERROR "the check found:\n  ${found}")
  endif()
elseif(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes across the layers:\n  ${text}")
endif()
