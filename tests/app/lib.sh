# shellcheck shell=bash
# Helpers for driving the built game under its own X server, as a player
# would. Sourced by the test scripts, not run.
#
# Every test gets its own D-Bus session, a private work directory, its own
# Xvfb on a free display, its own XDG_RUNTIME_DIR (mode 0700) and its own
# TMPDIR, so that tests do not see each other's lock nor anything of the
# desktop they are run from: its session and accessibility bus, its mail
# program, its own game. Everything started here is ended on exit.

# A session bus of the test's own, which ends with it; without one, libdbus
# would start a bus on the test's display (dbus-launch) that outlives the game.
if [ -z "${KT_OWN_SESSION_BUS:-}" ]; then
  exec dbus-run-session -- env KT_OWN_SESSION_BUS=1 bash "$0" "$@"
fi
unset AT_SPI_BUS_ADDRESS
# A desktop session's locale is UTF-8; under any other the toolkit tells the
# player on standard error that it switched to one, which the cases would
# read as the game's own words.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LANG=C.UTF-8
  unset LC_ALL LC_CTYPE
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kt-app.XXXXXX")
mkdir -m 0700 "$work/runtime" "$work/tmp"
export XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
# What the session bus starts on demand (the accessibility bus a window
# manager asks for, a desktop's settings) makes its sockets here too: with the
# runner's directory, side-by-side tests would share one accessibility bus
# socket, and the first to end would take it from the others.
dbus-update-activation-environment XDG_RUNTIME_DIR TMPDIR
# A mark in the environment of every game this test starts, to find them all.
mark="KT_APP_TEST=$$-$RANDOM"
started=()
helpers=()  # what a test starts to stand in for the desktop
xvfb_pid=

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "The X server $DISPLAY has ended: $(cat "$work/xvfb.log")" >&2
  fi
  exit 1
}

cleanup() {
  local pid
  for pid in "${started[@]}" "${helpers[@]}"; do
    kill -9 "$pid" 2>/dev/null || true
  done
  # Ended gently, the X server removes its socket.
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  # What a desktop's session bus starts mounts its file systems in the
  # runtime directory (the desktop portal its document store).
  local mounted
  while read -r mounted; do
    fusermount3 -u -z "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true
  done < <(findmnt -rn -o TARGET | grep -F "$work/" | sort -r)
  rm -rf "$work"
}
trap cleanup EXIT

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds. Its
# arguments are expanded once, before the first try: what must be looked at
# again each time goes in a function (no_game_processes, not
# test -z "$(game_processes)").
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# start_xvfb [WIDTHxHEIGHT]: an Xvfb of the test's own, 1280 x 1024 unless
# told, named by DISPLAY.
start_xvfb() {
  # A server started before in the same test wrote its number here: gone
  # first, so that the wait below reads this one's, not the old number the
  # new server's redirection is about to empty.
  rm -f "$work/display"
  # -noreset: the server would otherwise reset, and refuse connections for a
  # moment, each time its last client (a game) goes.
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 20 grep -qs '^[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM BROWSER DEFAULT_BROWSER
}

# start_game NAME [ENV=VALUE...]: starts the game in the background with the
# extra environment; its pid goes to the variable NAME, its output to
# $work/NAME.out and $work/NAME.err, its exit status later to $work/NAME.status.
start_game() {
  local name=$1
  shift
  (
    env "$@" "$mark" "$game_binary" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    echo "$pid" >"$work/$name.pid"
    status=0
    wait "$pid" || status=$?
    echo "$status" >"$work/$name.status"
  ) 2>/dev/null &
  poll 10 test -s "$work/$name.pid" || fail "$name: no pid"
  printf -v "$name" '%s' "$(cat "$work/$name.pid")"
  started+=("${!name}")
}

# start_weston: a headless Weston of the test's own, named by WAYLAND_DISPLAY
# and chosen by the toolkit; its pid goes to weston_pid.
start_weston() {
  unset DISPLAY
  export WAYLAND_DISPLAY="kt-wayland-$$" QT_QPA_PLATFORM=wayland
  env "$mark" weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" \
    --idle-time=0 >"$work/weston.log" 2>&1 &
  weston_pid=$!
  helpers+=("$weston_pid")
  poll 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    fail "Weston did not start: $(cat "$work/weston.log")"
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { [ -s "$work/$1.status" ]; }
status_of() { cat "$work/$1.status"; }

# The ids of the mapped windows that the process shows.
mapped_windows() {
  local id
  for id in $(xdotool search --pid "$1" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
}

# window_of PID: waits for the process to map a window and prints its id.
window_of() {
  local deadline=$((SECONDS + 30)) ids
  until ids=$(mapped_windows "$1") && [ -n "$ids" ]; do
    running "$1" && [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
  head -n1 <<<"$ids"
}

# geometry ID: prints "x y width height" of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# What the game's own sources say of it, read where they say it (the cases
# run beside the sources, an installed game's too): board_width and
# board_height, the main window's area below the menu bar, designed in
# twips; version, the release About shows.
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
twips_per_pixel=$(sed -n 's/.*int twipsPerPixel = \([0-9]*\);.*/\1/p' "$sources/ui/twips.h")
read -r board_width board_height < <(sed -n \
  's/.*QSize clientSize{px(\([0-9]*\)), px(\([0-9]*\))}.*/\1 \2/p' "$sources/ui/main_window.h")
version=$(sed -n 's/^project(knights-tour VERSION \([0-9.]*\) .*/\1/p' "$sources/CMakeLists.txt")
if [ -z "$twips_per_pixel" ] || [ -z "${board_height:-}" ] || [ -z "$version" ]; then
  echo "FAIL: the board's size or the version not found in $sources" >&2
  exit 1
fi
board_width=$((board_width / twips_per_pixel))
board_height=$((board_height / twips_per_pixel))

is_board_window() {
  local w h
  read -r _ _ w h < <(geometry "$1")
  [ "$w" -eq "$board_width" ] &&
    [ "$h" -gt "$board_height" ] && [ "$h" -le $((board_height + 40)) ]
}

# client_top ID: where the board's client area starts in the main window,
# below the menu bar.
client_top() {
  local h
  read -r _ _ _ h < <(geometry "$1")
  echo $((h - board_height))
}

# frame_geometry ID: "x y width height" of the window with its frame.
frame_geometry() {
  local x y w h left right top bottom
  read -r x y w h < <(geometry "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *//p' | tr -d ',')
  echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0}))" \
    "$((h + ${top:-0} + ${bottom:-0}))"
}

# Centred within a pixel on the 1280 x 1024 screen, and framed (KWin's Breeze
# adds a title bar only, no side borders).
frame_centred() {
  local x y w h cw ch
  read -r x y w h < <(frame_geometry "$1")
  read -r _ _ cw ch < <(geometry "$1")
  [ $((w * h)) -gt $((cw * ch)) ] && [ $((2 * x + w - 1280)) -ge -2 ] && [ $((2 * x + w - 1280)) -le 2 ] &&
    [ $((2 * y + h - 1024)) -ge -2 ] && [ $((2 * y + h - 1024)) -le 2 ]
}

# start_window_manager NAME: Openbox, xfwm4 or KWin on the test's X server,
# ready once it names itself on the root window. One that is not installed
# fails the test, naming its Debian package.
start_window_manager() {
  command -v "$1" >/dev/null || fail "$1 is not installed (Debian package ${1/_/-})"
  case $1 in
    openbox) env "$mark" openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    xfwm4) env "$mark" xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
    kwin_x11)
      # KWin waits on its shortcut service, which the session bus starts: on
      # this test's display, else it aborts at each start, and KWin waits.
      # Compositing on the software renderer would only slow it down.
      dbus-update-activation-environment DISPLAY
      env "$mark" KWIN_COMPOSE=N kwin_x11 >"$work/wm.log" 2>&1 &
      ;;
  esac
  helpers+=("$!")
  poll 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "$1 did not start: $(tail -n 20 "$work/wm.log")"
}

# click_in_client ID X Y: a click at a place of the board's client area.
click_in_client() {
  xdotool mousemove --window "$1" "$2" $(($(client_top "$1") + $3)) click 1
}

# A click on the contact address, which starts at 432,464 of the client area.
click_contact_address() { click_in_client "$1" 440 470; }

# bus_named NAME: whether a program owns NAME on the session bus (asking does
# not start one).
bus_named() {
  dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# expect_board PID: the process shows the main window; prints its id.
expect_board() {
  local id
  id=$(window_of "$1") || fail "process $1 shows no window$(stderr_note "$1")"
  is_board_window "$id" || fail "window $id of $1 is $(geometry "$id"), not the board"
  echo "$id"
}

stderr_note() {
  local f
  for f in "$work"/*.pid; do
    [ "$(cat "$f")" = "$1" ] && printf '; its stderr: %s' "$(cat "${f%.pid}.err")"
  done
}

# Processes, of any name, that carry this test's mark in their environment.
marked_processes() {
  grep -lzx "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

no_marked_processes() { [ -z "$(marked_processes)" ]; }

# Marked processes besides the helpers and their children: the games and
# whatever they started.
game_processes() {
  local pid parent
  for pid in $(marked_processes); do
    parent=$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ') || true
    is_helper "$pid" || is_helper "${parent:-0}" || echo "$pid"
  done
}
no_game_processes() { [ -z "$(game_processes)" ]; }

# is_helper PID: in the shell itself, not through a pipe into `grep -q`,
# which stops reading at the first match: under pipefail the writer's broken
# pipe then made a helper look like a game now and then.
is_helper() {
  local helper
  for helper in "${helpers[@]}"; do
    [ "$helper" != "$1" ] || return 0
  done
  return 1
}

# dialog_shown TITLE: the id of the mapped window of the game ($game) of that title.
dialog_shown() {
  local id
  for id in $(mapped_windows "$game"); do
    [ "$(xdotool getwindowname "$id")" = "$1" ] && echo "$id" && return 0
  done
  return 1
}

# close_window ID: what a window manager sends when the close box is clicked.
close_window() {
  "$send_close" "$1" || fail "could not send the close request to $1"
}

# silent_socket PATH: a socket that accepts every connection and never says a
# word, as a hung bus does.
silent_socket() {
  env "$mark" "$(dirname "${BASH_SOURCE[0]}")/../../tools/silent-socket" "$1" &
  helpers+=($!)
  poll 20 test -S "$1" || fail "the silent socket $1 did not appear"
}

# Ends what a test started besides the games: the accessibility bus and its
# registry, the compositor, the window manager, the screen reader (all carry
# the mark), then what cleanup ends. For the tests that start such helpers:
# trap end_session EXIT.
end_session() {
  local pid
  for pid in $(marked_processes); do kill "$pid" 2>/dev/null || true; done
  poll 5 no_marked_processes || for pid in $(marked_processes); do
    kill -9 "$pid" 2>/dev/null || true
  done
  cleanup
}

# The screen reader's client library talks to this bus; the game reports to it.
start_accessibility_bus() {
  env "$mark" /usr/libexec/at-spi-bus-launcher --launch-immediately \
    >"$work/at-spi.log" 2>&1 &
  poll 20 bus_named org.a11y.Bus ||
    fail "the accessibility bus did not start: $(cat "$work/at-spi.log")"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=1
}
