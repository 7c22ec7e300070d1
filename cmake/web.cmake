# The web build (emcmake): the libraries come from scripts/build-web.sh's per-machine prefix and header
# copies, found through the Find modules in cmake/web/ so every module's find_package() stays as it is.
set(BRINDLE_WEB_PREFIX "" CACHE PATH "Where scripts/build-web.sh installed SDL2, Box2D and SQLite for the web")
set(BRINDLE_WEB_HEADERS "" CACHE PATH "Copies of the header-only libraries (glm, stb, CLI11, nlohmann)")
if(NOT BRINDLE_WEB_PREFIX OR NOT BRINDLE_WEB_HEADERS)
  message(FATAL_ERROR "The web build is made by scripts/build-web.sh (BRINDLE_WEB_PREFIX is not set)")
endif()
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/web)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include ${BRINDLE_WEB_HEADERS} ${BRINDLE_WEB_PREFIX}/include)
# Small and fast to build: optimised, no debug information; exceptions on (the game catches some).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-g0 -fexceptions -Wno-deprecated-experimental-coroutine)
