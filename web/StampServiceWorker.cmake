# cmake -DSITE=<folder> -DIN=<sw.js> -P StampServiceWorker.cmake
# Writes SITE/sw.js with a cache name made of the served files' hashes.
set(hashes "")
foreach(file index.html page.css page.js skyhop.js skyhop.wasm skyhop-data.js skyhop.data skyhop-dense-data.js
             skyhop-dense.data manifest.webmanifest icon-192.png icon-512.png)
  file(MD5 ${SITE}/${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(MD5 build "${hashes}")
string(SUBSTRING ${build} 0 12 SKYHOP_WEB_BUILD)
configure_file(${IN} ${SITE}/sw.js @ONLY)
