# Emscripten's OpenAL on Web Audio: headers in its sysroot, the library linked with -lopenal.
set(OPENAL_INCLUDE_DIR ${EMSCRIPTEN_SYSROOT}/include/AL)
set(OPENAL_LIBRARY openal)
set(OPENAL_FOUND TRUE)
