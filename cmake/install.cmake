# The installed game: `cmake --install build --prefix P` lays out P/bin, P/share/brindle, the desktop
# entry, icons, metainfo, man pages and documents; `cpack` (from build/) makes the Debian package.
# Included after every module, so the install rules can name any target. The build tree gets the
# same share/ layout, so build/bin/brindle finds its files the way an installed one does.
include(GNUInstallDirs)

set(BRINDLE_HOMEPAGE "https://github.com/brindle-game/brindle" CACHE STRING "The project's home page")
set(BRINDLE_MAINTAINER "The Brindle developers <developers@brindle-game.invalid>"
  CACHE STRING "Name and address for the Debian package's Maintainer field")
option(BRINDLE_INSTALL_FONTS "Install copies of the DejaVu fonts under share/brindle/fonts" OFF)
# The release that PROJECT_VERSION names (seconds since 1970, UTC): bump both together.
set(BRINDLE_RELEASE_EPOCH 1798113600)

set(_share ${CMAKE_BINARY_DIR}/share)
set(_dist ${CMAKE_SOURCE_DIR}/dist)
set(_gen ${CMAKE_BINARY_DIR}/dist)

set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${BRINDLE_RELEASE_EPOCH})
string(TIMESTAMP BRINDLE_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP BRINDLE_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")

# ---- executables: the game and the tools a player or packager may use; no tests, no benchmarks.
install(TARGETS brindle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(_manpages ${_dist}/brindle.6)
foreach(_tool brindle-mapcode brindle-progress brindle-autopilot brindle-prefs)
  if(TARGET ${_tool})
    install(TARGETS ${_tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(EXISTS ${_dist}/${_tool}.6)
      list(APPEND _manpages ${_dist}/${_tool}.6)
    endif()
  endif()
endforeach()

# ---- share/brindle: the game's read-only files (copied into build/share/brindle as well).
set(_data ${CMAKE_SOURCE_DIR}/data)
if(EXISTS ${_data}/config.json)
  configure_file(${_data}/config.json ${_share}/brindle/config.json COPYONLY)
  install(FILES ${_data}/config.json DESTINATION ${CMAKE_INSTALL_DATADIR}/brindle)
endif()
if(BRINDLE_INSTALL_FONTS)
  foreach(_face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    install(FILES /usr/share/fonts/truetype/dejavu/${_face} DESTINATION ${CMAKE_INSTALL_DATADIR}/brindle/fonts)
  endforeach()
endif()

# ---- the desktop: launcher entry, icons drawn by the game's own art, AppStream metainfo.
install(FILES ${_dist}/${BRINDLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(BRINDLE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(_icons)
set(_icon_args)
foreach(_size IN LISTS BRINDLE_ICON_SIZES)
  list(APPEND _icons ${_share}/icons/hicolor/${_size}x${_size}/apps/${BRINDLE_APP_ID}.png)
  list(APPEND _icon_args --size ${_size})
endforeach()
add_custom_command(OUTPUT ${_icons}
  COMMAND brindle-icon --out ${_share}/icons/hicolor --name ${BRINDLE_APP_ID} ${_icon_args}
  DEPENDS brindle-icon
  COMMENT "Drawing the icon at ${BRINDLE_ICON_SIZES} pixels")
add_custom_target(brindle_icons ALL DEPENDS ${_icons})
install(DIRECTORY ${_share}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})

# The README's screenshots, in its order, with its captions; the first is the default.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/README.md _shots REGEX "^!\\[[^]]*\\]\\(docs/screenshots/[^)]+\\)")
set(BRINDLE_METAINFO_SCREENSHOTS "")
set(_type " type=\"default\"")
foreach(_shot IN LISTS _shots)
  string(REGEX REPLACE "^!\\[([^]]*)\\]\\(([^)]+)\\).*" "\\1" _caption "${_shot}")
  string(REGEX REPLACE "^!\\[([^]]*)\\]\\(([^)]+)\\).*" "\\2" _path "${_shot}")
  string(APPEND BRINDLE_METAINFO_SCREENSHOTS
    "    <screenshot${_type}>\n"
    "      <caption>${_caption}</caption>\n"
    "      <image>${BRINDLE_HOMEPAGE}/raw/main/${_path}</image>\n"
    "    </screenshot>\n")
  set(_type "")
endforeach()
string(STRIP "${BRINDLE_METAINFO_SCREENSHOTS}" BRINDLE_METAINFO_SCREENSHOTS)
string(PREPEND BRINDLE_METAINFO_SCREENSHOTS "    ")
configure_file(${_dist}/${BRINDLE_APP_ID}.metainfo.xml.in ${_gen}/${BRINDLE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_gen}/${BRINDLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# ---- man pages (compressed, as Debian wants them) and documents.
set(_gz)
foreach(_page IN LISTS _manpages)
  get_filename_component(_name ${_page} NAME)
  add_custom_command(OUTPUT ${_gen}/${_name}.gz
    COMMAND gzip -9n -c ${_page} > ${_gen}/${_name}.gz
    DEPENDS ${_page} VERBATIM)
  list(APPEND _gz ${_gen}/${_name}.gz)
endforeach()

# The Debian copyright file carries the licence text of LICENSE, in its own layout.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE _license)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" _license "${_license}")
string(STRIP "${_license}" _license)
string(REGEX REPLACE "\n\n" "\n.\n" _license "${_license}")
string(REGEX REPLACE "\n" "\n " BRINDLE_LICENSE_BODY " ${_license}")
configure_file(${_dist}/copyright.in ${_gen}/copyright @ONLY)
configure_file(${_dist}/changelog.in ${_gen}/changelog @ONLY)
add_custom_command(OUTPUT ${_gen}/changelog.gz
  COMMAND gzip -9n -c ${_gen}/changelog > ${_gen}/changelog.gz
  DEPENDS ${_gen}/changelog VERBATIM)
add_custom_target(brindle_docs ALL DEPENDS ${_gz} ${_gen}/changelog.gz)
install(FILES ${_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/brindle)
install(FILES ${_gen}/copyright ${_gen}/changelog.gz DESTINATION ${_docdir})
if(EXISTS ${_data}/credits.txt)
  install(FILES ${_data}/credits.txt DESTINATION ${_docdir})
endif()

# ---- the Debian package: cpack -G DEB in build/ (scripts/test-package.sh does it and checks it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VENDOR "the Brindle developers")
set(CPACK_PACKAGE_CONTACT "${BRINDLE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRINDLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "one-touch runner game through 500 stages
A small round character runs by itself along a track of tiles floating high
above a colourful world. Tap once for every turning tile and once for every
jump tile; too early or too late and the runner falls. 500 seeded stages, each
with its own track, speed, camera and world, three stars and a crown.")
# The shared libraries it links, computed by dpkg-shlibdeps. Added by hand: what is only opened at
# run time (OpenGL through libepoxy and SDL) and the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_PRE_BUILD_SCRIPTS ${_dist}/deb-games-dir.cmake)
include(CPack)
