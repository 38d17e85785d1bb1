# Shared by the set-up commands: install missing Debian packages, configure and
# build a preset. Sourced, not run.

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages to build and play.
build_packages=(
  cmake ninja-build g++ pkgconf
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35
)

# Packages the test suite needs on top: GoogleTest, an X server for the real
# program, a screen reader's client library with its own D-Bus session and
# accessibility bus, a headless Wayland compositor, a window manager that adds
# a frame, the validators for the desktop files and the Debian package, and
# the manual page reader and typesetter.
test_packages=(
  libgtest-dev libgmock-dev
  xvfb xauth xdotool x11-utils libxcb1-dev
  dbus at-spi2-core python3-pyatspi weston openbox
  desktop-file-utils appstream dpkg-dev file lintian
  man-db groff-base
  libbenchmark-dev
)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' \
      || printf '%s\n' "$p"
  done
}

ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build_preset PRESET [TARGET...]: configure once, then build incrementally.
build_preset() {
  local preset=$1
  shift
  cd "$root_dir"
  # Configure again when asked: packages installed since the last run (say,
  # GoogleTest after a plain game build) are then picked up.
  if [ ! -f "build/$preset/CMakeCache.txt" ] || [ "${reconfigure:-0}" = 1 ]; then
    cmake --preset "$preset"
  fi
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" --target "$@"
  else
    cmake --build --preset "$preset"
  fi
}
