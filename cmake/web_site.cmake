# The web build's game for its static site: build-web/site gets brindle.js, brindle.wasm and
# brindle.data (the read-only files, laid out as an install under /share/brindle).
set(_site ${CMAKE_BINARY_DIR}/site)
set(_web ${CMAKE_SOURCE_DIR}/web)
set(_fonts /usr/share/fonts/truetype/dejavu)

target_link_options(brindle PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # The script runner waits for the browser's next frame between its frames.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  # The page writes a fetched script into the file system before the game starts.
  -sEXPORTED_RUNTIME_METHODS=FS
  -lidbfs.js
  "SHELL:--pre-js ${_web}/brindle_pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/config.json@/share/brindle/config.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/credits.txt@/share/brindle/credits.txt"
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@/share/brindle/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@/share/brindle/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET brindle APPEND PROPERTY LINK_DEPENDS ${_web}/brindle_pre.js)
set_target_properties(brindle PROPERTIES SUFFIX .js)

# The game's three files; scripts/build-web.sh puts the page (web/assemble-site.sh) around them.
add_custom_target(brindle_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE_DIR:brindle>/brindle.js
          $<TARGET_FILE_DIR:brindle>/brindle.wasm $<TARGET_FILE_DIR:brindle>/brindle.data ${_site}/
  DEPENDS brindle
  COMMENT "Laying out the site in ${_site}")
