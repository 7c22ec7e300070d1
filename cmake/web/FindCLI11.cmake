# Header-only: the copy under BRINDLE_WEB_HEADERS is on every target's include path.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
endif()
set(CLI11_FOUND TRUE)
