# Run by cpack once it has installed the project into its staging folder and
# before it builds the package from that folder: Debian's games live in
# /usr/games, not in /usr/bin.
set(usr ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${usr}/bin/knights-tour)
  message(FATAL_ERROR "no program to move into games/: ${usr}/bin/knights-tour")
endif()
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/knights-tour ${usr}/games/knights-tour)
file(GLOB left_in_bin ${usr}/bin/*)
if(NOT left_in_bin)
  file(REMOVE_RECURSE ${usr}/bin)
endif()
