#!/usr/bin/env bash
# The built game under a bare X server, driven as a player would drive it,
# and on a hostile desktop.
#
# Usage: app_test.sh CASE GAME [SEND_CLOSE]   (the close request is sent by the
# cases that close a window)
set -euo pipefail

case_name=$1
game_binary=$2
send_close=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The window appears, mapped, board-sized, centred, with an empty title, and
# it is the only window the game shows.
starts_and_shows_board() {
  start_xvfb
  start_game first
  local id x y w h title
  id=$(expect_board "$first")
  read -r x y w h < <(geometry "$id")
  [ $((x - (1280 - w) / 2)) -ge -1 ] && [ $((x - (1280 - w) / 2)) -le 1 ] &&
    [ $((y - (1024 - h) / 2)) -ge -1 ] && [ $((y - (1024 - h) / 2)) -le 1 ] ||
    fail "window at $x,$y (${w}x$h) is not centred on the 1280x1024 screen"
  title=$(xdotool getwindowname "$id")
  [ -z "${title// /}" ] || fail "the title bar shows '$title'"
  [ "$(mapped_windows "$first" | wc -l)" -eq 1 ] || fail "more than one window shown"

  # The launcher names the window's class, by which a desktop on X11 matches
  # the window to its launcher (and its name, "Ход конём").
  local launcher startup_class wm_class
  launcher="$(dirname "${BASH_SOURCE[0]}")/../../packaging/org.example.knightstour.desktop"
  startup_class=$(sed -n 's/^StartupWMClass=//p' "$launcher")
  wm_class=$(xprop -id "$id" WM_CLASS)
  [ -n "$startup_class" ] && [ "${wm_class##*, }" = "\"$startup_class\"" ] ||
    fail "the window's $wm_class does not match the launcher's StartupWMClass '$startup_class'"
}

# A second start shows only the refusal and ends when it is confirmed; the
# first game keeps running with its window where it was. So too where the
# session names no runtime directory (a login by su, a cron job): the lock
# then has to live somewhere else.
second_start_refused() {
  start_xvfb
  refused_second_start
  # The first game is gone before the next pair starts.
  kill -9 "$first"
  poll 5 ended first || fail "the first game does not end"
  rm "$work"/first.* "$work"/second.*
  refused_second_start -u XDG_RUNTIME_DIR
  # A game from the desktop and one from a session without a runtime
  # directory, in either order.
  local session
  for session in "-- -u XDG_RUNTIME_DIR" "-u XDG_RUNTIME_DIR -- XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; do
    kill -9 "$first"
    poll 5 ended first || fail "the first game does not end"
    rm "$work"/first.* "$work"/second.*
    # shellcheck disable=SC2086 # a list of env arguments
    refused_second_start $session
  done
}

# refused_second_start [ENV-ARGUMENT...] [-- SECOND-ENV-ARGUMENT...]: two
# games, the second refused; the second with the first's environment unless
# its own follows "--".
refused_second_start() {
  local board before box w h in=${*:+ (with $*)}
  local -a first_env=() second_env=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    first_env+=("$1")
    shift
  done
  if [ $# -gt 0 ]; then
    shift
    second_env=("$@")
  else
    second_env=("${first_env[@]}")
  fi
  start_game first "${first_env[@]}"
  board=$(expect_board "$first")
  before=$(geometry "$board")

  start_game second "${second_env[@]}"
  box=$(window_of "$second") || fail "the second start$in shows no window$(stderr_note "$second")"
  read -r _ _ w h < <(geometry "$box")
  [ "$w" -lt 400 ] && [ "$h" -lt 300 ] || fail "the second start$in shows a ${w}x$h window"
  [ "$(xdotool getwindowname "$box")" = "Ход конём" ] ||
    fail "the refusal$in is titled '$(xdotool getwindowname "$box")'"
  [ "$(mapped_windows "$second" | wc -l)" -eq 1 ] || fail "the second start shows more than the refusal"

  xdotool windowfocus --sync "$box" key Return
  poll 20 ended second || fail "the second start$in does not end after OK"
  [ "$(status_of second)" -ne 0 ] && [ "$(status_of second)" -lt 128 ] ||
    fail "the refused start$in ends with status $(status_of second)"

  running "$first" || fail "the first game ended"
  [ "$(mapped_windows "$first")" = "$board" ] && [ "$(geometry "$board")" = "$before" ] ||
    fail "the first game's window changed"
}

# Closing the window (once, or twice in a hurry) ends the game with status 0
# and leaves nothing behind, and the game starts again at once.
close_ends_program() {
  start_xvfb
  local requests board left
  for requests in once twice; do
    start_game game
    board=$(expect_board "$game")
    close_window "$board"
    if [ "$requests" = twice ]; then
      # The window may be gone already, then there is nothing to click.
      "$send_close" "$board" 2>/dev/null || true
    fi
    poll 20 ended game || fail "the game still runs 20 s after closing it $requests"
    [ "$(status_of game)" -eq 0 ] || fail "closed game ended with status $(status_of game)"
    left=$(marked_processes)
    [ -z "$left" ] || fail "processes left behind: $left"
    rm "$work/game.status" "$work/game.pid"
  done
  start_game game
  expect_board "$game" >/dev/null
}

# No usable display: one clear line on standard error, status 1, no abort.
no_display() {
  local row status lines
  local -a rows=(
    "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
    "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99999"
    "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"
    "-u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=$work/no-such-socket"
  )
  for row in "${rows[@]}"; do
    status=0
    # shellcheck disable=SC2086 # a row is a list of env arguments
    timeout -s KILL 30 env $row "$game_binary" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 1 ] || fail "[$row] status $status; stderr: $(cat "$work/err")"
    lines=$(wc -l <"$work/err")
    [ "$lines" -eq 1 ] && grep -qi 'display' "$work/err" ||
      fail "[$row] stderr is not one line about the display: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "[$row] writes to standard output: $(cat "$work/out")"
  done
}

# A game killed outright leaves its lock behind; the next start still runs,
# and takes the lock over, so a start after it is refused again.
restart_after_kill() {
  start_xvfb
  start_game first
  expect_board "$first" >/dev/null
  kill -9 "$first"
  poll 5 ended first || fail "the killed game does not end"
  [ -n "$(ls -A "$XDG_RUNTIME_DIR")" ] || fail "the killed game left nothing in its runtime directory"

  start_game second
  expect_board "$second" >/dev/null
  start_game third
  local box
  box=$(window_of "$third") || fail "the third start shows no window"
  ! is_board_window "$box" || fail "the third start is not refused"
}

# An unusable runtime directory (none at all, as after su or sudo -u): the
# lock is held in the private directory in the temporary directory alone, so
# a second start is still refused, and a killed game still blocks no later
# start. Where neither can hold it the game starts all the same, without a
# lock. Nothing under /proc/self can be made, even by root; nor can a file in
# a directory whose path leaves no room for a file name.
runtime_dir_unusable() {
  start_xvfb
  mkdir -m 0500 "$work/read-only"
  local full=$work/full
  while [ $((${#full} + 201)) -lt 4085 ]; do full+=/$(printf 'd%.0s' {1..200}); done
  full+=/$(printf 'e%.0s' $(seq $((4085 - ${#full} - 1))))
  # shellcheck disable=SC2174 # only the runtime directory itself is checked
  mkdir -p -m 0700 "$full"
  local row expected board second_window name
  # Each row: whether a second start is refused, then the environment.
  local -a rows=(
    "refused -u XDG_RUNTIME_DIR"
    "refused XDG_RUNTIME_DIR=$work/missing"
    "refused XDG_RUNTIME_DIR=$work/read-only"
    "refused XDG_RUNTIME_DIR=$full"
    "runs XDG_RUNTIME_DIR=/proc/self TMPDIR=/proc/self"
  )
  for row in "${rows[@]}"; do
    expected=${row%% *}
    row=${row#* }
    # shellcheck disable=SC2086 # a row is a list of env arguments
    start_game game $row
    board=$(window_of "$game") || fail "[${row:0:60}] no window$(stderr_note "$game")"
    is_board_window "$board" || fail "[${row:0:60}] the game is refused or shows $(geometry "$board")"
    # shellcheck disable=SC2086
    start_game second $row
    second_window=$(window_of "$second") || fail "[${row:0:60}] the second start shows no window"
    if [ "$expected" = refused ]; then
      ! is_board_window "$second_window" || fail "[${row:0:60}] a second game opens beside the first"
    else
      is_board_window "$second_window" || fail "[${row:0:60}] the second start is refused"
    fi
    kill -9 "$game" "$second"
    poll 5 ended game && poll 5 ended second || fail "[${row:0:60}] the killed games do not end"
    for name in game second; do rm "$work/$name.status" "$work/$name.pid"; done
    # shellcheck disable=SC2086
    start_game game $row
    board=$(window_of "$game") || fail "[${row:0:60}] no window after a kill$(stderr_note "$game")"
    is_board_window "$board" || fail "[${row:0:60}] the killed game's lock refuses the next start"
    close_window "$board"
    poll 20 ended game || fail "[${row:0:60}] the game does not end when closed"
    [ "$(status_of game)" -eq 0 ] || fail "[${row:0:60}] closed game ended with status $(status_of game)"
    rm "$work/game.status" "$work/game.pid"
  done
}

# Clicking the contact address without a mail program: the game carries on
# and shows nothing new. The first row's stand-in xdg-open fails as a desktop
# without a mail client does, and proves that the click reached the label.
no_mail_program() {
  start_xvfb
  mkdir "$work/failing-bin" "$work/empty-bin"
  cat >"$work/failing-bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >"$work/asked"
exit 3
EOF
  chmod +x "$work/failing-bin/xdg-open"

  local bin board before
  for bin in failing-bin empty-bin; do
    start_game game "PATH=$work/$bin"
    board=$(expect_board "$game")
    before=$(mapped_windows "$game")
    click_contact_address "$board"
    if [ "$bin" = failing-bin ]; then
      poll 10 test -s "$work/asked" || fail "the click did not ask the desktop to open anything"
      grep -qx 'mailto:[^ ]*@[^ ]*' "$work/asked" || fail "the desktop was asked for: $(cat "$work/asked")"
    fi
    sleep 1  # what must not come (the game's end, a window) sends no event
    running "$game" || fail "[$bin] the game ended after the click: $(cat "$work/game.err")"
    [ "$(mapped_windows "$game")" = "$before" ] || fail "[$bin] the click showed a window"
    [ "$(marked_processes)" = "$game" ] || fail "[$bin] processes besides the game: $(marked_processes)"
    kill -9 "$game"
    poll 5 ended game
    rm "$work/game.status" "$work/game.pid"
  done
}

# None of the faces the window names is installed: the game starts with
# whatever the system has, here DejaVu alone.
only_dejavu_fonts() {
  start_xvfb
  cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/font-cache</cachedir>
</fontconfig>
EOF
  start_game game "FONTCONFIG_FILE=$work/fonts.conf"
  expect_board "$game" >/dev/null
}

"$case_name"
