# The files an installation of the game must hold, relative to the install
# prefix, where the freedesktop menu, icon theme and AppStream look for them.
# Sourced by the checks, not run.

icon_sizes=(16 32 48 64 128 256)

# expected_files APP_ID BINDIR: one path a line. An install from source puts
# the program into bin/, the Debian package into games/.
expected_files() {
  local app_id=$1 bindir=$2 size
  echo "$bindir/knights-tour"
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  echo share/doc/knights-tour/copyright
  echo share/doc/knights-tour/changelog.gz
  echo share/man/man6/knights-tour.6.gz
  for size in "${icon_sizes[@]}"; do
    echo "share/icons/hicolor/${size}x${size}/apps/knights-tour.png"
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
