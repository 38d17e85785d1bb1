#!/usr/bin/env bash
# The built game when the desktop around it fails: a desktop service or bus
# that never answers, the display going away mid-game, a logout's signals.
# Each case runs on its own session bus and display (lib.sh).
#
# Usage: fault_test.sh CASE GAME SEND_CLOSE   (window_digest is built beside SEND_CLOSE)
set -euo pipefail

case_name=$1
game_binary=$2
send_close=$3
window_digest=$(dirname "$send_close")/window_digest
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A hang check, not a measurement: a start takes well under a second here, a
# blocking D-Bus call 25 s.
hang_bound=10

end_faults() {
  local pid
  for pid in $(marked_processes); do kill -9 "$pid" 2>/dev/null || true; done
  cleanup
}
trap end_faults EXIT

# black_hole NAME: a program that owns NAME on the session bus and never
# answers what it is asked, as a hung desktop service does.
black_hole() {
  env "$mark" dbus-test-tool black-hole --session --name="$1" >"$work/black-hole.log" 2>&1 &
  helpers+=($!)
  poll 20 bus_named "$1" || fail "the stand-in for $1 did not start: $(cat "$work/black-hole.log")"
}

# Places in the client area (below the menu bar) of the squares a first move uses.
start_square=(136 344)    # bottom-left
first_target=(200 312)    # one row up, two columns right

# square_digest ID X Y: the pixels of the 33 x 33 square centred at that
# place of the client area.
square_digest() {
  "$window_digest" "$1" $(($2 - 16)) $(($(client_top "$1") + $3 - 16)) 33 33
}

# takes_a_move ID: the knight's square offers its targets when clicked, and
# the knight goes to a target clicked then; each shows within the hang bound.
takes_a_move() {
  offers_targets "$1"
  moves_to_target "$1"
}
offers_targets() {
  local before
  before=$(square_digest "$1" "${first_target[@]}")
  click_in_client "$1" "${start_square[@]}"
  poll "$hang_bound" differs "$1" "$before" ||
    fail "clicking the knight offered nothing within $hang_bound s"
}
moves_to_target() {
  local before
  before=$(square_digest "$1" "${first_target[@]}")
  click_in_client "$1" "${first_target[@]}"
  poll "$hang_bound" differs "$1" "$before" ||
    fail "clicking an offered square moved nothing within $hang_bound s"
}
differs() { [ "$(square_digest "$1" "${first_target[@]}")" != "$2" ]; }

# answers_a_key ID: Tab shows the keyboard focus on the board within the hang
# bound.
answers_a_key() {
  local before
  before=$(board_digest "$1")
  xdotool key --window "$1" Tab
  poll "$hang_bound" board_differs "$1" "$before" ||
    fail "Tab showed nothing within $hang_bound s"
}
board_digest() { "$window_digest" "$1" 0 "$(client_top "$1")" "$board_width" "$board_height"; }
board_differs() { [ "$(board_digest "$1")" != "$2" ]; }

# plays_and_closes [ENV=VALUE...]: the game starts with the environment given,
# shows its board and takes a move within the hang bound, and closes as usual.
plays_and_closes() {
  local started_at board
  started_at=$SECONDS
  start_game game "$@"
  board=$(expect_board "$game")
  [ $((SECONDS - started_at)) -lt "$hang_bound" ] ||
    fail "the window took $((SECONDS - started_at)) s to appear"
  takes_a_move "$board"
  answers_a_key "$board"
  close_window "$board"
  poll "$hang_bound" ended game || fail "the game still runs $hang_bound s after closing it"
  [ "$(status_of game)" -eq 0 ] || fail "closed game ended with status $(status_of game)"
}

# The screen-reader bridge is left out, and the game says so in one line;
# once it has ended, that line is all its standard error holds: nothing of the
# toolkit's as it ends.
says_no_screen_reader() {
  grep -q 'without screen-reader support' "$work/game.err" ||
    fail "nothing said about the screen reader: $(cat "$work/game.err")"
  ! ended game || [ "$(wc -l <"$work/game.err")" -eq 1 ] ||
    fail "more than the one line: $(cat "$work/game.err")"
}

hung_accessibility_launcher() {
  start_xvfb
  black_hole org.a11y.Bus
  plays_and_closes
  says_no_screen_reader
}

# The screen reader's desktop for real: the accessibility launcher on the
# session bus with its accessibility bus, the screen reader switched on, and
# the registry started on that bus. Sets launcher_pid, registry_pid, a11y_bus.
screen_reader_desktop() {
  env "$mark" GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately \
    >"$work/at-spi.log" 2>&1 &
  launcher_pid=$!
  helpers+=("$launcher_pid")
  poll 20 bus_named org.a11y.Bus || fail "no accessibility launcher: $(cat "$work/at-spi.log")"
  switch_screen_reader true
  a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
  # The first call for the registry starts it.
  a11y_ask org.a11y.atspi.Registry /org/a11y/atspi/registry org.freedesktop.DBus.Peer.Ping \
    >/dev/null || fail "the registry did not start: $(cat "$work/at-spi.log")"
  registry_pid=$(a11y_ask org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry | awk '{print $2}')
  helpers+=($(pgrep -P "$launcher_pid") "$registry_pid")
}

# switch_screen_reader true|false: as the desktop's settings do; the
# launcher of at-spi2-core 2.62 has no ScreenReaderEnabled any more, only
# IsEnabled, which the toolkit reads too.
switch_screen_reader() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    "variant:boolean:$1" >/dev/null || fail "could not switch the screen reader $1"
}

# a11y_ask DESTINATION PATH INTERFACE.METHOD [ARG...]: a call on the
# accessibility bus; prints the answer.
a11y_ask() {
  dbus-send --bus="$a11y_bus" --print-reply=literal --dest="$1" "${@:2}"
}

# on_accessibility_bus PID: the process has a connection of its own on the
# accessibility bus, as the screen-reader bridge makes.
on_accessibility_bus() {
  local name
  for name in $(a11y_ask org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.ListNames |
    grep -o ':[0-9.]*'); do
    [ "$(a11y_ask org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      awk '{print $2}')" = "$1" ] && return 0
  done
  return 1
}

# A registry that owns its name on the accessibility bus and has stopped: the
# bridge would wait 25 s for each of its questions at start-up. The game runs
# without it, on the session bus it found.
hung_accessibility_registry() {
  start_xvfb
  screen_reader_desktop
  kill -STOP "$registry_pid"
  plays_and_closes
  says_no_screen_reader
  ! on_accessibility_bus "$game" || fail "the game joined the accessibility bus"
}

# stops_mid_game PID: the game starts with the screen reader's desktop, which
# answers; then the process is stopped, and the game still answers a move, a
# key and a close, and complains of nothing.
stops_mid_game() {
  local board
  start_game game
  board=$(expect_board "$game")
  poll "$hang_bound" on_accessibility_bus "$game" ||
    fail "the game is not on the accessibility bus$(stderr_note "$game")"
  # Once on that bus, the bridge registers the game with the registry, waiting
  # for its answers on the game's own thread: a click answered after that
  # shows the registering done, so that the stop comes mid-game, not
  # mid-start-up.
  offers_targets "$board"
  kill -STOP "$1"
  moves_to_target "$board"
  answers_a_key "$board"
  close_window "$board"
  poll "$hang_bound" ended game || fail "the game still runs $hang_bound s after closing it"
  [ ! -s "$work/game.err" ] || fail "the game complained: $(cat "$work/game.err")"
}

registry_stopped_mid_game() {
  start_xvfb
  screen_reader_desktop
  stops_mid_game "$registry_pid"
}

launcher_stopped_mid_game() {
  start_xvfb
  screen_reader_desktop
  stops_mid_game "$launcher_pid"
}

# The launcher says its status changed, and stops before the game can ask it
# again: the game, stopped meanwhile so that the news waits for it, reads
# them once the launcher has stopped.
launcher_stops_after_a_status_change() {
  start_xvfb
  screen_reader_desktop
  local board
  start_game game
  board=$(expect_board "$game")
  poll "$hang_bound" on_accessibility_bus "$game" ||
    fail "the game is not on the accessibility bus$(stderr_note "$game")"
  kill -STOP "$game"
  switch_screen_reader false
  switch_screen_reader true
  kill -STOP "$launcher_pid"
  kill -CONT "$game"
  takes_a_move "$board"
  answers_a_key "$board"
  close_window "$board"
  poll "$hang_bound" ended game || fail "the game still runs $hang_bound s after closing it"
}

# The desktop portal, which the toolkit may ask about the desktop's look and
# the mail link about opening an address: asked as on a GNOME desktop.
hung_desktop_portal() {
  start_xvfb
  black_hole org.freedesktop.portal.Desktop
  mkdir "$work/bin"
  printf '#!/bin/sh\necho "$*" >"%s/asked"\n' "$work" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  start_game game XDG_CURRENT_DESKTOP=GNOME "PATH=$work/bin:$PATH"
  local board
  board=$(expect_board "$game")
  click_contact_address "$board"
  poll "$hang_bound" test -s "$work/asked" || fail "the mail link asked nothing within $hang_bound s"
  takes_a_move "$board"
  [ ! -s "$work/game.err" ] || fail "the game complained: $(cat "$work/game.err")"
}

silent_session_bus() {
  start_xvfb
  silent_socket "$work/silent-bus"
  plays_and_closes "DBUS_SESSION_BUS_ADDRESS=unix:path=$work/silent-bus"
  says_no_screen_reader
}

silent_accessibility_bus() {
  start_xvfb
  silent_socket "$work/silent-bus"
  plays_and_closes "AT_SPI_BUS_ADDRESS=unix:path=$work/silent-bus"
  says_no_screen_reader
}

# The accessibility bus the launcher names accepts connections and never
# authenticates (its daemon stopped): the game runs without the session bus.
launchers_bus_never_authenticates() {
  start_xvfb
  screen_reader_desktop
  kill -STOP $(pgrep -P "$launcher_pid")
  plays_and_closes
  says_no_screen_reader
}

# When the game keeps a bus from the toolkit, the mail program it starts gets
# the player's own bus variables all the same.
mail_program_gets_the_players_buses() {
  start_xvfb
  silent_socket "$work/silent-bus"
  black_hole org.a11y.Bus
  mkdir "$work/bin"
  printf '#!/bin/sh\necho "$DBUS_SESSION_BUS_ADDRESS ${AT_SPI_BUS_ADDRESS-unset}" >"%s/asked"\n' \
    "$work" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  local row board
  local -a rows=(
    "$DBUS_SESSION_BUS_ADDRESS unset"
    "$DBUS_SESSION_BUS_ADDRESS unix:path=$work/silent-bus"
  )
  for row in "${rows[@]}"; do
    rm -f "$work/asked"
    if [ "${row#* }" = unset ]; then
      start_game game "PATH=$work/bin:$PATH"
    else
      start_game game "PATH=$work/bin:$PATH" "AT_SPI_BUS_ADDRESS=${row#* }"
    fi
    board=$(expect_board "$game")
    says_no_screen_reader
    click_contact_address "$board"
    poll "$hang_bound" test -s "$work/asked" || fail "the mail link asked nothing within $hang_bound s"
    [ "$(cat "$work/asked")" = "$row" ] ||
      fail "the mail program was given '$(cat "$work/asked")', not '$row'"
    kill -TERM "$game"
    ends_at_once_alone game 0
    says_no_screen_reader
    rm "$work/game.status" "$work/game.pid"
  done
}

# ends_at_once_alone NAME STATUS [RUNTIME_DIR]: the game NAME ends within the
# hang bound with that status, leaves no process and no lock (in its runtime
# directory, the test's own unless given) held.
ends_at_once_alone() {
  poll "$hang_bound" ended "$1" || fail "the game still runs $hang_bound s later"
  [ "$(status_of "$1")" -eq "$2" ] ||
    fail "the game ended with status $(status_of "$1"), not $2: $(cat "$work/$1.err")"
  poll 5 no_game_processes ||
    fail "processes left behind: $(game_processes | xargs -r ps -o pid=,args= -p)"
  ! lock_held "${3:-$XDG_RUNTIME_DIR}" || fail "the game left its lock held"
}

# lock_held [RUNTIME_DIR]: whether a process holds the kernel's lock on the
# game's lock file (in the test's runtime directory unless given), which stays
# where it is. Read from /proc/locks: taking the lock to see would make a game
# starting meanwhile refuse to run.
lock_held() {
  local lock=${1:-$XDG_RUNTIME_DIR}/knights-tour.lock
  [ -e "$lock" ] && grep -qE "FLOCK +ADVISORY +WRITE .* [0-9a-f]*:[0-9a-f]*:$(stat -c %i "$lock") " /proc/locks
}

# One line, ours, about the display; no core dump (a status below 128).
says_display_went() {
  [ "$(wc -l <"$work/game.err")" -eq 1 ] && grep -q 'display has gone away' "$work/game.err" ||
    fail "not one line about the display: $(cat "$work/game.err")"
}

x_server_goes_away() {
  start_xvfb
  start_game game
  local board
  board=$(expect_board "$game")
  takes_a_move "$board"
  kill -9 "$xvfb_pid"
  xvfb_pid=
  ends_at_once_alone game 1
  says_display_went
  rm "$work/game.status" "$work/game.pid"
  start_xvfb
  start_game game
  expect_board "$game" >/dev/null
}

# The X server runs, but the toolkit's platform plugin for it cannot load: a
# copy of it that needs a library nobody has, found first on the plugin path,
# as a build from source missing a package does. The game says so in one line
# that keeps the toolkit's own reason (the missing library among it), ends
# with status 1 and no core dump, and leaves nothing behind: the next start,
# with the plugin as installed, shows the board.
platform_plugin_cannot_load() {
  start_xvfb
  mkdir -p "$work/plugins/platforms"
  local copy=$work/plugins/platforms/libqxcb.so
  # The same length, so that the library stays well formed.
  perl -pe 's/libQt6XcbQpa\.so\.6\0/libKtMissing.so.6\0/g' "$KT_XCB_PLUGIN" >"$copy"
  ! cmp -s "$KT_XCB_PLUGIN" "$copy" || fail "the plugin $KT_XCB_PLUGIN needs no libQt6XcbQpa.so.6"
  start_game game "QT_PLUGIN_PATH=$work/plugins"
  ends_at_once_alone game 1
  [ "$(wc -l <"$work/game.err")" -eq 1 ] &&
    grep -qF "cannot start on the display named (DISPLAY=$DISPLAY)" "$work/game.err" &&
    grep -qF 'libKtMissing.so.6' "$work/game.err" &&
    grep -qF 'Could not load the Qt platform plugin "xcb"' "$work/game.err" ||
    fail "not one line with the toolkit's reason: $(cat "$work/game.err")"
  [ ! -s "$work/game.out" ] || fail "writes to standard output: $(cat "$work/game.out")"
  rm "$work/game.status" "$work/game.pid"
  start_game game
  expect_board "$game" >/dev/null
}

# kill_weston: the compositor goes away at once. The clients it started of
# its own (its shell and keyboard) are helpers too: orphaned, they end in
# their own time, which on a busy machine can outlast the game's.
kill_weston() {
  helpers+=($(pgrep -P "$weston_pid"))
  kill -9 "$weston_pid"
}

# The game has built its window: it holds its lock once the window is built,
# just before it shows it.
window_built() { lock_held; }

# idle PID: every thread of the process waits, as they all do once the window
# is up and the event loop has nothing left to do. (A thread's name, in
# brackets, may hold spaces: its state is the word after them.)
idle() {
  local task state
  for task in /proc/"$1"/task/*/stat; do
    state=$(sed 's/^.*) //' "$task" 2>/dev/null | cut -c1) && [ "$state" = S ] || return 1
  done
}

# window_up NAME [RUNTIME_DIR]: the game NAME has built its window (it took
# its lock, in the test's runtime directory unless given) and its event loop
# waits.
window_up() {
  poll "$hang_bound" lock_held "${2:-$XDG_RUNTIME_DIR}" ||
    fail "$1 took no lock within $hang_bound s: $(cat "$work/$1.err")"
  poll "$hang_bound" idle "$(cat "$work/$1.pid")" || fail "$1 did not settle within $hang_bound s"
}

# With a service that never answers, the display lost: the game's two lines,
# the service's and the display's, and nothing of the toolkit's.
silent_service_then_display_lost() {
  start_xvfb
  black_hole org.a11y.Bus
  start_game game
  window_up game
  kill -9 "$xvfb_pid"
  xvfb_pid=
  ends_at_once_alone game 1
  [ "$(wc -l <"$work/game.err")" -eq 2 ] && grep -q 'without screen-reader support' "$work/game.err" &&
    grep -q 'display has gone away' "$work/game.err" ||
    fail "not the two lines: $(cat "$work/game.err")"
}

compositor_goes_away() {
  start_weston
  start_game game
  window_up game
  kill_weston
  ends_at_once_alone game 1
  says_display_went
}

# says_display_went_once WHEN NAME: the line about the display, once, from the
# game NAME. (On a machine so busy that the desktop bus check runs out of
# time, its own line may come first.)
says_display_went_once() {
  [ "$(grep -c 'display has gone away' "$work/$2.err")" -eq 1 ] ||
    fail "[$1] not once about the display: $(cat "$work/$2.err")"
}

# games_on_one_display N [ENV=VALUE...]: N games on the display named, each
# with a runtime and a temporary directory, and so a lock, of its own; returns
# once each has built its window and its event loop waits.
games_on_one_display() {
  local i
  for i in $(seq "$1"); do
    mkdir -m 0700 "$work/runtime-$i"
    start_game "game$i" "XDG_RUNTIME_DIR=$work/runtime-$i" "TMPDIR=$work/runtime-$i" "${@:2}"
  done
  for i in $(seq "$1"); do
    window_up "game$i" "$work/runtime-$i"
  done
}

# each_said_once_alone WHEN N: each of the N games ended as the display went,
# with its line once, and left nothing behind.
each_said_once_alone() {
  local i
  for i in $(seq "$2"); do
    ends_at_once_alone "game$i" 1 "$work/runtime-$i"
    says_display_went_once "$1, game $i" "game$i"
    rm -r "$work/game$i.status" "$work/game$i.pid" "$work/runtime-$i"
  done
}

# Both the toolkit's event thread and its main thread may see a display go;
# whichever sees it first speaks and ends the game, once. Shown over many
# losses, ten games losing their display at once each time. Measured on
# Qt 6.4 with the game's first-comer guard taken out: about one Wayland loss
# in 35 was said twice, none of 280 on X11; this case failed in each of 20
# runs, after 35 losses on average, the most 117 of its 150. The race itself
# is driven every time, between two threads, by desktop.display_loss.
display_loss_said_once() {
  local round games=10
  start_xvfb
  games_on_one_display "$games"
  kill -9 "$xvfb_pid"
  xvfb_pid=
  each_said_once_alone "X server" "$games"
  for round in $(seq 15); do
    start_weston
    games_on_one_display "$games" "WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    kill_weston
    each_said_once_alone "compositor, round $round" "$games"
    rm "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"*
  done
}

# On Wayland, with no input device to click with: the game builds its window
# within the hang bound and its event loop answers a SIGTERM at once, whatever
# desktop service or bus never answers.
wayland_services_that_never_answer() {
  start_weston
  silent_socket "$work/silent-bus"
  black_hole org.a11y.Bus
  local row
  local -a rows=(
    ""
    "DBUS_SESSION_BUS_ADDRESS=unix:path=$work/silent-bus"
    "AT_SPI_BUS_ADDRESS=unix:path=$work/silent-bus"
  )
  for row in "${rows[@]}"; do
    # shellcheck disable=SC2086 # a row is a list of env arguments
    start_game game $row
    poll "$hang_bound" window_built || fail "[${row:-hung launcher}] no window within $hang_bound s"
    kill -TERM "$game"
    ends_at_once_alone game 0
    says_no_screen_reader
    rm "$work/game.status" "$work/game.pid"
  done
}

# The stopped registry on Wayland: the window is built and the event loop
# answers a SIGTERM within the hang bound, without the bridge.
wayland_hung_accessibility_registry() {
  start_weston
  screen_reader_desktop
  kill -STOP "$registry_pid"
  start_game game
  poll "$hang_bound" window_built || fail "no window within $hang_bound s"
  kill -TERM "$game"
  ends_at_once_alone game 0
  says_no_screen_reader
}

# Told to end just as its window is built, the game ends at once, time after
# time: taking the toolkit's Wayland connection down can wait for ever there
# (Qt 6.8 and later), and the game does not wait for it.
wayland_ends_when_told_at_once() {
  start_weston
  local round
  for round in $(seq 10); do
    start_game game
    poll "$hang_bound" window_built || fail "[round $round] no window within $hang_bound s"
    kill -TERM "$game"
    ends_at_once_alone game 0
    rm "$work/game.status" "$work/game.pid"
  done
}

# A logout's SIGHUP and a polite SIGTERM end the game at once and cleanly,
# whether a dialog is open or not.
termination_signals() {
  start_xvfb
  local signal board
  for signal in TERM HUP TERM-with-dialog; do
    start_game game
    board=$(expect_board "$game")
    if [ "$signal" = TERM-with-dialog ]; then
      # "О программе" on the menu bar opens the About dialog.
      xdotool mousemove --window "$board" 80 10 click 1
      poll "$hang_bound" two_windows "$game" || fail "the About dialog did not open"
    fi
    kill -"${signal%%-*}" "$game"
    ends_at_once_alone game 0
    [ ! -s "$work/game.err" ] || fail "[$signal] the game complained: $(cat "$work/game.err")"
    rm "$work/game.status" "$work/game.pid"
  done
}
two_windows() { [ "$(mapped_windows "$1" | wc -l)" -gt 1 ]; }

"$case_name"
