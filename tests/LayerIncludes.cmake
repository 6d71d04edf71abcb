# Fails when a folder of src/ includes a header of a layer it must not reach: the engine knows
# no backend and no game, a backend not the other backend, the game and its scenes no backend
# and no SDL, the bot no SDL. Run as `cmake -DSOURCE_DIR=.../src -P LayerIncludes.cmake`.
set(faults "")

# forbid(FOLDER RECURSE PREFIX...): no file of FOLDER (with its subfolders when RECURSE is ON)
# includes a header whose name starts with one of the PREFIXes.
function(forbid folder recurse)
  if(recurse)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  else()
    file(GLOB files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  endif()
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
      foreach(prefix IN LISTS ARGN)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
          list(APPEND faults "src/${rel} includes ${header}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

set(above_engine game/ frontend/ services/ shop/ scenes/ app/)
forbid(platform OFF platform/headless/ platform/sdl/ ${above_engine} SDL)
forbid(platform/headless ON platform/sdl/ ${above_engine} SDL)
forbid(platform/sdl ON platform/headless/ ${above_engine})
foreach(folder game frontend services shop)
  forbid(${folder} ON platform/headless/ platform/sdl/ scenes/ app/ SDL)
endforeach()
forbid(scenes ON platform/headless/ platform/sdl/ app/ SDL)
# The bot plays on the headless backend only, so it builds without the window.
forbid(app/bot ON platform/sdl/ SDL)

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes across the layers:\n  ${text}")
endif()
