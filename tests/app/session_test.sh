#!/usr/bin/env bash
# The built game as a screen reader drives it over the accessibility bus, on a
# headless Wayland compositor, and under a window manager that adds a frame.
# Each case runs in its own D-Bus session (lib.sh), with its own accessibility
# bus.
#
# Usage: session_test.sh CASE GAME [SEND_CLOSE]   (for the cases that close a window)
set -euo pipefail

case_name=$1
game_binary=$2
send_close=${3:-}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"
trap end_session EXIT

# screen_reader NAME PID CHECK [ARG...]: runs a check of screen_reader.py in the
# background; its output goes to $work/NAME.log, its status to $work/NAME.done.
screen_reader() {
  local name=$1
  shift
  (
    status=0
    timeout -s KILL 150 env "$mark" /usr/bin/python3 "$here/screen_reader.py" "$@" \
      >"$work/$name.log" 2>&1 || status=$?
    echo "$status" >"$work/$name.done"
  ) &
}

reader_ready_or_done() { grep -q '^READY' "$work/$1.log" || test -s "$work/$1.done"; }

# expect_reader NAME: waits for the check to end and fails with its output
# unless it passed.
expect_reader() {
  poll 170 test -s "$work/$1.done" || fail "$1: the screen reader does not end"
  cat "$work/$1.log"
  [ "$(cat "$work/$1.done")" -eq 0 ] ||
    fail "$1: the screen reader failed (see above); the games said: $(cat "$work"/*.err)"
}

# A whole tour pressed square by square ends in the victory dialog, announced
# as a dialog with its message. The main window stays one X window all the
# while: a native window for a widget inside it would cost each repaint a
# window of its own and show the desktop's tools windows that are not there.
a11y_whole_tour() {
  start_xvfb
  start_accessibility_bus
  start_game game
  local board
  board=$(expect_board "$game")
  one_x_window "$board" "before the tour"
  screen_reader tour "$game" whole_tour
  expect_reader tour
  one_x_window "$board" "after the victory"
}

# one_x_window ID WHEN: the window has no child windows of its own.
one_x_window() {
  local children
  children=$(xwininfo -children -id "$1" | sed -n 's/^ *\(0x[0-9a-f]*\) /\1 /p')
  [ -z "$children" ] || fail "$2 the main window has child windows: $(tr '\n' '|' <<<"$children")"
}

# While a dialog is open, presses on a square, an option item and the menu
# bar's commands change nothing, and the main window's close box does nothing;
# once the dialog is closed, the same presses work.
dialog_blocks_input() {
  local title=$1 board before dialog
  start_xvfb
  start_accessibility_bus
  start_game game
  board=$(expect_board "$game")
  screen_reader blocks "$game" dialog_blocks "$title"
  poll 60 reader_ready_or_done blocks
  grep -q '^READY' "$work/blocks.log" || expect_reader blocks

  poll 20 dialog_shown "$title" || fail "the dialog has no window"
  dialog=$(dialog_shown "$title")
  before=$(geometry "$board")
  close_window "$board"
  sleep 0.5  # the window would shrink within 250 ms, then close
  running "$game" || fail "the close box ended the game while the dialog was open"
  [ "$(geometry "$board")" = "$before" ] && grep -qx "$board" <<<"$(mapped_windows "$game")" ||
    fail "the close box changed the main window while the dialog was open"

  close_window "$dialog"
  poll 20 sh -c '! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable' _ "$dialog" ||
    fail "the dialog's close box does not close it"
  expect_reader blocks
}
a11y_about_blocks_input() { dialog_blocks_input "О программе"; }
a11y_rules_blocks_input() { dialog_blocks_input "Правила игры."; }

# The option items read as checkable, the chosen one in each group checked
# and disabled, after a few choices.
a11y_option_states() {
  start_xvfb
  start_accessibility_bus
  start_game game
  expect_board "$game" >/dev/null
  screen_reader options "$game" option_states
  expect_reader options
}

# A headless Weston and no X server: the game comes up on Wayland, takes
# moves, and refuses a second start with its message. Closing cannot be asked
# for here: the headless compositor has no input device to click the close
# box with, and Wayland lets no other client close a window.
wayland_session() {
  start_weston
  start_accessibility_bus

  start_game first
  screen_reader moves "$first" moves
  expect_reader moves

  start_game second
  screen_reader refusal "$second" refusal
  expect_reader refusal
  poll 20 ended second || fail "the second start does not end after OK"
  [ "$(status_of second)" -eq 1 ] ||
    fail "the refused start ends with status $(status_of second): $(tail -n 30 "$work/second.err")"
  running "$first" || fail "the first game ended: $(cat "$work/first.err")"
}

# The main window, frame included, stands in the middle of the screen under
# each window manager, whatever frame it adds and whenever it says how thick.
window_manager_centres() {
  start_xvfb
  start_window_manager "$1"
  start_game game
  local id
  id=$(window_of "$game") || fail "no window$(stderr_note "$game")"
  poll 10 frame_centred "$id" || fail "the frame is not centred: $(frame_geometry "$id")"
}
openbox_centred() { window_manager_centres openbox; }
xfwm4_centred() { window_manager_centres xfwm4; }
kwin_x11_centred() { window_manager_centres kwin_x11; }

# xfwm4 shows the program's icon in the title bar of a window without one of
# its own: the victory dialog hands it one wholly see-through, the main
# window the Saturn.
xfwm4_victory_without_icon() {
  start_xvfb
  start_window_manager xfwm4
  start_accessibility_bus
  start_game game
  local board victory
  board=$(expect_board "$game")
  timeout -s KILL 150 env "$mark" /usr/bin/python3 "$here/screen_reader.py" "$game" tour_to 100 \
    >"$work/tour.log" 2>&1 || fail "the tour was not played: $(cat "$work/tour.log")"
  poll 20 sh -c 'xdotool search --name "^Победа!!!\$" | grep -q .' ||
    fail "no victory dialog after the tour"
  victory=$(xdotool search --name '^Победа!!!$' | head -n1)
  [ "$(icon_alpha "$victory")" = "none" ] ||
    fail "the victory dialog's icon is $(icon_alpha "$victory") where it should show nothing"
  [ "$(icon_alpha "$board")" = "some" ] || fail "the main window carries no visible icon"
}

# icon_alpha ID: "none" when every pixel of the window's _NET_WM_ICON is wholly
# transparent, "some" when one shows, "absent" without the property (and then
# xfwm4 shows the program's icon).
icon_alpha() {
  xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | tr -s ' ,=\n' '\n' | awk '
    /^[0-9]+$/ { v[n++] = $1 }
    END {
      if (n < 3) { print "absent"; exit }
      i = 0
      while (i + 1 < n) {
        w = v[i]; h = v[i + 1]; i += 2
        for (k = 0; k < w * h && i < n; k++) if (int(v[i++] / 16777216) > 0) { print "some"; exit }
      }
      print "none"
    }'
}

"$case_name"
