# Writes FOLDER/sw.js from TEMPLATE: the page's files (FILES, names inside FOLDER) and a cache
# name made of their contents, so every build that changes a byte the page loads is a cache of
# its own. `cmake -DFOLDER=... -DFILES=a,b -DTEMPLATE=web/sw.js -P web/service-worker.cmake`
string(REPLACE "," ";" FILES "${FILES}")
set(sums "")
set(list "")
foreach(f IN LISTS FILES)
  file(SHA256 "${FOLDER}/${f}" sum)
  string(APPEND sums "${f} ${sum}\n")
  if(list)
    string(APPEND list ", ")
  endif()
  string(APPEND list "'${f}'")
endforeach()
string(SHA256 build "${sums}")
string(SUBSTRING "${build}" 0 16 GLOOP_BUILD)
set(GLOOP_FILES "${list}")
configure_file("${TEMPLATE}" "${FOLDER}/sw.js" @ONLY)
