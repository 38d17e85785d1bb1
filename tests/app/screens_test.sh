#!/usr/bin/env bash
# Where the game's windows open on a player's own screens, under Openbox,
# which frames them and places a window that names no place of its own: two
# monitors side by side (RandR monitors on one Xvfb screen; one Xinerama
# screen made of two, on Xorg's dummy driver, which the toolkit takes for one
# screen), and screens shorter or narrower than the framed window at 120 dpi,
# with and without a panel. Each case is a row of a table: a set-up, and
# where the main window and its dialogs must stand on it.
#
# Usage: screens_test.sh CASE GAME [SEND_CLOSE]
set -euo pipefail

case_name=$1
game_binary=$2
send_close=${3:-}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"
trap end_session EXIT

# One Xinerama screen made of two 1920 x 1080 monitors side by side, on an
# Xorg of the test's own with the dummy driver and a configuration in the
# test's directory. Xorg then offers no RandR, and Xinerama names the two.
start_xinerama_pair() {
  local card
  command -v Xorg >/dev/null || fail "Xorg is not installed (Debian package xserver-xorg-core)"
  for card in left right; do
    cat <<EOF
Section "Device"
  Identifier "$card card"
  Driver "dummy"
  VideoRam 16384
EndSection
Section "Screen"
  Identifier "$card"
  Device "$card card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080"
    Virtual 1920 1080
  EndSubSection
EndSection
EOF
  done >"$work/xorg.conf"
  cat >>"$work/xorg.conf" <<EOF
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
EndSection
Section "ServerLayout"
  Identifier "pair"
  Screen 0 "left"
  Screen 1 "right" RightOf "left"
  Option "Xinerama" "on"
  Option "AutoAddDevices" "false"
EndSection
EOF
  rm -f "$work/display"
  Xorg -displayfd 3 -config "$work/xorg.conf" -logfile "$work/xorg.log" -nolisten tcp -noreset \
    -novtswitch -sharevts 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 20 grep -qs '^[0-9]' "$work/display" || fail "Xorg did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM BROWSER DEFAULT_BROWSER
  [ "$(xdpyinfo -ext XINERAMA | grep -c '^  head #')" -eq 2 ] ||
    fail "Xorg made no Xinerama pair: $(xdpyinfo -ext XINERAMA | tail -n 4)"
}

# A 1280 x 1024 monitor and at its right a primary 1920 x 1080 one, as RandR
# monitors of one Xvfb screen, which the toolkit takes for two screens.
start_randr_pair() {
  start_xvfb 3200x1080
  xrandr --setmonitor left 1280/338x1024/270+0+0 none >/dev/null &&
    xrandr --setmonitor '*right' 1920/508x1080/286+1280+0 screen >/dev/null ||
    fail "no RandR monitors: $(xrandr --listmonitors 2>&1)"
}

# The toolkit at 120 dpi (GNOME's Large Text), as a desktop's settings tell
# X11 programs.
at_120_dpi() {
  xrdb -merge <<<"Xft.dpi: 120" || fail "xrdb could not set Xft.dpi"
}

# A panel along the top of the screen, 32 pixels high, that the window
# manager leaves out of the work area (_NET_WORKAREA).
top_panel() {
  env "$mark" /usr/bin/python3 - "$(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1] }')" \
    >"$work/panel.log" 2>&1 <<'EOF' &
import sys, time
from Xlib import X, Xatom, display
d = display.Display()
width = int(sys.argv[1])
w = d.screen().root.create_window(0, 0, width, 32, 0, X.CopyFromParent)
w.change_property(d.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                  [d.intern_atom("_NET_WM_WINDOW_TYPE_DOCK")])
# left, right, top, bottom, and the top strut's first and last column
w.change_property(d.intern_atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                  [0, 0, 32, 0, 0, 0, 0, 0, 0, width - 1, 0, 0])
w.map()
d.sync()
while True:
    time.sleep(3600)
EOF
  helpers+=("$!")
  poll 20 sh -c 'xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 32,"' ||
    fail "the panel took no room from the work area: $(xprop -root _NET_WORKAREA) $(cat "$work/panel.log")"
}

# The set-ups: how the screens are made, where the pointer stands, and the
# area (x y width height) where the windows must stand: the monitor the
# player works on, without the panel.
set_up() {
  case $1 in
    randr_pair)
      start_randr_pair
      pointer="2240 540" area="1280 0 1920 1080"
      ;;
    randr_pair_pointer_off_the_monitors)
      # below the shorter monitor, on none: the primary one serves
      start_randr_pair
      pointer="640 1050" area="1280 0 1920 1080"
      ;;
    xinerama_pair_pointer_left)
      start_xinerama_pair
      pointer="960 540" area="0 0 1920 1080"
      ;;
    xinerama_pair_pointer_right)
      start_xinerama_pair
      pointer="2880 540" area="1920 0 1920 1080"
      ;;
    short_screen_120dpi)
      start_xvfb 800x600
      at_120_dpi
      pointer="400 300" area="0 0 800 600"
      ;;
    short_screen_under_panel_120dpi)
      start_xvfb 800x600
      at_120_dpi
      start_window_manager openbox
      top_panel
      pointer="400 300" area="0 32 800 568"
      ;;
    narrow_screen_120dpi)
      start_xvfb 600x800
      at_120_dpi
      pointer="300 400" area="0 0 600 800"
      ;;
    *) fail "no set-up $1" ;;
  esac
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    start_window_manager openbox
  # shellcheck disable=SC2086 # two numbers
  xdotool mousemove $pointer || fail "the pointer could not be moved"
}

# placed_in SLACK ID X Y W H: the window, frame included, stands in the area:
# where it fits, wholly in it and centred on it within SLACK px each way;
# where it is wider or taller, with its left edge or its title bar within
# 2 px of the area's edge (the toolkit's pixels are larger at 120 dpi).
placed_in() {
  local fx fy fw fh
  read -r fx fy fw fh < <(frame_geometry "$2")
  along "$1" "$fx" "$fw" "$3" "$5" && along "$1" "$fy" "$fh" "$4" "$6"
}

# along SLACK START LENGTH AREA_START AREA_LENGTH: one axis of placed_in.
along() {
  if [ "$3" -le "$5" ]; then
    local off=$((2 * ($2 - $4) + $3 - $5))
    [ "$2" -ge "$4" ] && [ $(($2 + $3)) -le $(($4 + $5)) ] &&
      [ "$off" -ge $((-2 * $1)) ] && [ "$off" -le $((2 * $1)) ]
  else
    [ "$2" -ge "$4" ] && [ "$2" -le $(($4 + 2)) ]
  fi
}

# framed ID: the window manager has named the window's frame.
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [0-9]'; }

# expect_placed WHAT ID [SLACK]: WHAT stands in the set-up's area, centred
# within 2 px (or SLACK), once the window manager has framed it and the game
# has moved it for the frame.
expect_placed() {
  # shellcheck disable=SC2086 # four numbers
  poll 10 framed "$2" && poll 10 placed_in "${3:-2}" "$2" $area ||
    fail "$1 is not placed in the area $area: its frame is at $(frame_geometry "$2")"
}

# The main window and its two dialogs, About and the victory, on a set-up of
# two monitors; on one shorter or narrower than the window, the main window.
placement() {
  set_up "$1"
  start_accessibility_bus
  start_game game
  local board about victory
  board=$(window_of "$game") || fail "no window$(stderr_note "$game")"
  expect_placed "the main window" "$board"
  [ "${1%%_*}" != short ] && [ "${1%%_*}" != narrow ] || return 0

  timeout -s KILL 60 env "$mark" /usr/bin/python3 "$here/screen_reader.py" "$game" opens \
    "О программе" "О программе" >"$work/about.log" 2>&1 ||
    fail "About was not opened: $(cat "$work/about.log")"
  poll 20 dialog_shown "О программе" >/dev/null || fail "About has no window"
  about=$(dialog_shown "О программе")
  # The dialogs are centred by their client area, which the window manager
  # then frames where the client was to stand: off by up to its title bar.
  expect_placed "About" "$about" 16
  close_window "$about"
  # shellcheck disable=SC2016 # expanded by the inner shell
  poll 20 sh -c '! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable' _ "$about" ||
    fail "About does not close"

  timeout -s KILL 150 env "$mark" /usr/bin/python3 "$here/screen_reader.py" "$game" tour_to 100 \
    >"$work/tour.log" 2>&1 || fail "the tour was not played: $(cat "$work/tour.log")"
  poll 20 dialog_shown "Победа!!!" >/dev/null || fail "no victory dialog after the tour"
  victory=$(dialog_shown "Победа!!!")
  expect_placed "the victory dialog" "$victory" 16
}

placement "$case_name"
