# The files an installation of the game must hold, relative to the install
# prefix, where the freedesktop menu, icon theme and AppStream look for them.
# Sourced by the checks, not run.

icon_sizes=(16 32 48 64 128 256)

# expected_files APP_ID: one path a line.
expected_files() {
  local app_id=$1 size
  echo bin/knights-tour
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  for size in "${icon_sizes[@]}"; do
    echo "share/icons/hicolor/${size}x${size}/apps/knights-tour.png"
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
