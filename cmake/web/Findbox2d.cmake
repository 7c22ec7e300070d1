# Box2D built for the web by scripts/build-web.sh.
find_library(BOX2D_LIBRARY NAMES box2d libbox2d.a PATHS ${BRINDLE_WEB_PREFIX}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d STATIC IMPORTED)
  set_target_properties(box2d::box2d PROPERTIES IMPORTED_LOCATION ${BOX2D_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${BRINDLE_WEB_PREFIX}/include)
endif()
set(box2d_FOUND TRUE)
