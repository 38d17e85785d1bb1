# Shared by the set-up commands: install the Debian packages that
# debian/control and tools/test-packages name, configure and build a preset.
# Sourced, not run.

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# as_root COMMAND...: directly as root, otherwise through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# apt_install APT-GET-ARGUMENT...: with the package lists brought up to date;
# waits for another apt or dpkg to finish rather than fail.
apt_install() {
  export DEBIAN_FRONTEND=noninteractive
  local wait=(-o DPkg::Lock::Timeout=600)
  as_root apt-get "${wait[@]}" update -q
  as_root apt-get "${wait[@]}" "$@"
}

# install_build_dependencies [PROFILE]: the Build-Depends of debian/control,
# with the test-only ones (<!nocheck>) left out when PROFILE is nocheck.
# Nothing is asked of apt when all are installed already.
install_build_dependencies() {
  local profile=() check=()
  if [ $# -gt 0 ]; then
    profile=(--build-profiles "$1")
    check=(-P "$1")
  fi
  if command -v dpkg-checkbuilddeps >/dev/null &&
    dpkg-checkbuilddeps "${check[@]}" "$root_dir/debian/control" 2>/dev/null; then
    return 0
  fi
  echo "Installing the Debian packages that debian/control asks for${1:+ (profile $1)}"
  apt_install build-dep -y -q --no-install-recommends "${profile[@]}" "$root_dir"
}

# The packages of tools/test-packages: what the project's own tests and
# benchmarks need besides the Build-Depends (an X server, the desktop's
# buses, Wayland, window managers, the screen reader), comments left out.
test_packages() {
  sed 's/#.*//' "$root_dir/tools/test-packages" | tr -s ' \t' '\n' | grep -v '^$'
}

# install_test_dependencies: the Build-Depends with their test-only ones, and
# the packages of tools/test-packages; nothing is asked of apt when all are
# installed already.
install_test_dependencies() {
  install_build_dependencies
  # shellcheck disable=SC2046 # one package a word
  install_packages $(test_packages)
}

# The packages the game itself needs at run time, besides the libraries it
# links: the Depends, Recommends and Suggests of the binary package in
# debian/control, substitution variables and version constraints left out.
runtime_packages() {
  awk '
    /^Package: knights-tour$/ { binary = 1 }
    !binary || /^#/ { next }
    /^[A-Za-z-]+:/ { wanted = /^(Depends|Recommends|Suggests):/; sub(/^[^:]*:/, "") }
    wanted { print }
  ' "$root_dir/debian/control" | tr ',' '\n' |
    sed 's/|.*//; s/(.*)//; s/^ *//; s/ *$//' | grep -v -e '^$' -e '\$'
}

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
      printf '%s\n' "$p"
  done
}

# install_packages PACKAGE...: those of them not installed yet.
install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  apt_install install -y -q --no-install-recommends "${missing[@]}"
}

# recommended_by PACKAGE: the packages PACKAGE recommends (the first of each
# set of alternatives), version constraints left out.
recommended_by() {
  apt-cache show --no-all-versions "$1" | sed -n 's/^Recommends: //p' | tr ',' '\n' |
    sed 's/|.*//; s/(.*)//; s/^ *//; s/ *$//' | grep -v '^$'
}

# install_with_recommends PACKAGE...: the packages with what they recommend,
# and what that recommends in turn, as `apt install` puts them on a machine
# by default. For a package installed before without them, apt takes none:
# its own recommends are then asked for by name.
install_with_recommends() {
  local package missing=()
  for package in "$@"; do
    # shellcheck disable=SC2046 # one package a word
    mapfile -t -O "${#missing[@]}" missing < <(missing_packages "$package" $(recommended_by "$package"))
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages with their recommends: ${missing[*]}"
  apt_install install -y -q --install-recommends "${missing[@]}"
}

install_runtime_packages() {
  # shellcheck disable=SC2046 # one package a word
  install_packages $(runtime_packages)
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
    give_way cmake --build --preset "$preset" --target "$@"
  else
    give_way cmake --build --preset "$preset"
  fi
}

# give_way COMMAND...: runs a long compile at a low priority, so that what
# else runs on the machine keeps its pace: the player's desktop, and a game
# under test elsewhere, which has 150 ms in all to hear its desktop's
# services answer and, starved by compilers, loses its screen reader.
give_way() {
  nice -n 10 "$@"
}

# one_test_run_at_a_time COMMAND...: runs a test run once no other is running
# on this machine. Side by side (CI's three Debian parts, each fresh root
# binding the machine's /dev, and so its /dev/shm) their games starve each
# other: each has 150 ms in all to hear its desktop's services, and under the
# sanitizers on a busy machine misses it. The tests themselves do not hold
# the lock, so that nothing they leave behind can keep it; and a run that
# holds it for longer than a whole CI run could is not waited for.
one_test_run_at_a_time() {
  local lock=/dev/shm/knights-tour-tests.lock
  [ -e "$lock" ] || (umask 0 && : >"$lock") 2>/dev/null || true
  if [ ! -r "$lock" ]; then
    "$@"
    return
  fi
  {
    flock -n 9 || {
      echo "== waiting for another test run on this machine to end"
      flock -w 3600 9 || echo "== it still runs after an hour; going on beside it"
    }
    "$@" 9<&-
  } 9<"$lock"
}
