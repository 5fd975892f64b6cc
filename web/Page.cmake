# Writes the page's index.html (with the sizes of the files it downloads, for its loading bar)
# and its service worker (with the cache named after the page's files, so a new build brings a
# new cache and drops the old one).
#   cmake -DPAGE_DIR=... -DSOURCE_DIR=.../web -P Page.cmake
foreach(f IN ITEMS js wasm data)
  file(SIZE ${PAGE_DIR}/chainlight.${f} size)
  string(TOUPPER ${f} upper)
  set(${upper}_SIZE ${size})
endforeach()
file(SIZE ${PAGE_DIR}/chainlight-sounds.data SOUNDS_SIZE)
configure_file(${SOURCE_DIR}/index.html.in ${PAGE_DIR}/index.html @ONLY)

set(files index.html chainlight.js chainlight.wasm chainlight.data chainlight-sounds.data manifest.webmanifest icon-192.png
    icon-512.png)
set(all "")
foreach(f IN LISTS files)
  file(SHA256 ${PAGE_DIR}/${f} sum)
  string(APPEND all ${sum})
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 CACHE_VERSION)
configure_file(${SOURCE_DIR}/sw.js.in ${PAGE_DIR}/sw.js @ONLY)
