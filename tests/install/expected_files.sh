# The files an installation of the game must hold, relative to the install
# prefix, where the freedesktop menu, icon theme and AppStream look for them.
# Sourced by the checks, not run.

icon_sizes=(16 32 48 64 128 256)

# expected_files APP_ID BINDIR [with-documents|without-documents|package]: one
# path a line. An install from source puts the program into bin/, the Debian
# package into games/. An install from source carries the licence and the
# changelog as they are, unless its packager puts documents in place itself;
# the Debian package has debhelper's copyright file and compressed changelog
# and manual page.
expected_files() {
  local app_id=$1 bindir=$2 documents=${3:-with-documents} size
  echo "$bindir/knights-tour"
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  case $documents in
    with-documents)
      echo share/doc/knights-tour/LICENSE
      echo share/doc/knights-tour/changelog
      echo share/man/man6/knights-tour.6
      ;;
    without-documents)
      echo share/man/man6/knights-tour.6
      ;;
    package)
      echo share/doc/knights-tour/copyright
      echo share/doc/knights-tour/changelog.gz
      echo share/man/man6/knights-tour.6.gz
      ;;
  esac
  for size in "${icon_sizes[@]}"; do
    echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
