# SQLite built for the web by scripts/build-web.sh (single-threaded).
find_library(SQLite3_LIBRARY NAMES sqlite3 libsqlite3.a PATHS ${BRINDLE_WEB_PREFIX}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(NOT TARGET SQLite::SQLite3)
  add_library(SQLite::SQLite3 STATIC IMPORTED)
  set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${SQLite3_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${BRINDLE_WEB_PREFIX}/include)
endif()
set(SQLite3_FOUND TRUE)
