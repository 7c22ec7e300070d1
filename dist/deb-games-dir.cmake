# Run by CPack before it packs the Debian package: Debian keeps the executables of games in
# /usr/games, while a plain install puts them in PREFIX/bin. Either way the game finds its files in
# ../share/brindle.
set(_usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT IS_DIRECTORY "${_usr}/bin")
  message(FATAL_ERROR "no usr/bin in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(RENAME "${_usr}/bin" "${_usr}/games")
