#!/usr/bin/env bash
# The game installed as its package installs it (launcher, icons by name),
# started in the desktops players run, from Debian's own packages: GNOME Shell
# on Wayland, and on X11 under KWin, xfwm4 and Openbox. What is read is what
# the desktop makes of the game's windows: their kind and owner, their
# title-bar boxes, their place, their icon and the application it names.
# Each case runs in its own D-Bus session (lib.sh), with its own accessibility
# bus, over which the screen reader's client library opens the dialogs.
#
# Usage: desktop_test.sh CASE GAME [SEND_CLOSE]; KT_BUILD_DIR names the build
# to install.
set -euo pipefail

case_name=$1
game_binary=$2
send_close=${3:-}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"
trap end_session EXIT

launcher_id=org.example.knightstour

# install_game: the build installed into the test's own prefix, whose
# launcher and icons the desktop finds there, and whose game it then runs.
install_game() {
  cmake --install "${KT_BUILD_DIR:?}" --prefix "$work/stage" >"$work/install.log" 2>&1 ||
    fail "the build does not install: $(cat "$work/install.log")"
  game_binary=$(find "$work/stage" -type f -name knights-tour -perm -u+x | head -n1)
  [ -n "$game_binary" ] || fail "no game installed under $work/stage"
  launcher=$work/stage/share/applications/$launcher_id.desktop
  [ -f "$launcher" ] || fail "no launcher $launcher installed"
  export XDG_DATA_DIRS="$work/stage/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
  PATH="$(dirname "$game_binary"):$PATH"
  export PATH
}

# the_desktop PROGRAM PACKAGE: fails, naming the package, where the desktop
# is not installed. Nothing here is skipped: a desktop missing from a release
# is a failure to look into, not a pass.
the_desktop() {
  command -v "$1" >/dev/null || fail "$1 is not installed (Debian package $2)"
}

# A system bus of the test's own, as the desktop's services expect one.
start_system_bus() {
  cat >"$work/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
  env "$mark" dbus-daemon --config-file="$work/system-bus.conf" --nofork --nopidfile \
    >"$work/system-bus.log" 2>&1 &
  helpers+=($!)
  poll 20 test -S "$work/system-bus" || fail "the system bus did not start: $(cat "$work/system-bus.log")"
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus"
}

shell_windows() {
  timeout -s KILL 90 env "$mark" /usr/bin/python3 "$here/shell_windows.py" "$@"
}

# screen_reader CHECK [ARG...]: a check of screen_reader.py on the game.
screen_reader() {
  timeout -s KILL 150 env "$mark" /usr/bin/python3 "$here/screen_reader.py" "$game" "$@" \
    >"$work/reader.log" 2>&1 ||
    fail "the screen reader's $1 failed: $(cat "$work/reader.log"); the game said: $(cat "$work/game.err")"
}

# start_reachable_game: the game, started again (three tries) while it says
# that it started without the accessibility bus. A compositor just started
# loads the machine, and the game gives its desktop's services 150 ms in all;
# these cases need the bus only to open the dialogs. The game takes its lock
# once it has asked them, so the lock says when to look.
start_reachable_game() {
  local try
  for try in 1 2 3; do
    start_game game
    poll 30 grep -qsx "$game" "$XDG_RUNTIME_DIR/knights-tour.lock" ||
      fail "the game took no lock$(stderr_note "$game")"
    grep -q 'does not answer' "$work/game.err" || return 0
    echo "try $try: $(cat "$work/game.err")" >&2
    kill -9 "$game"
    poll 5 ended game || fail "the game does not end when killed"
    rm -f "$work"/game.*
  done
  fail "the game never reached the accessibility bus"
}

# start_session_manager: the session bus told the session's kind, as
# gnome-session tells it at its start, and a stand-in for gnome-session
# (session_manager.py) that hands the bus each display the shell opens before
# the shell goes on to start its own programs. Without one, ibus, which the
# shell starts at once where it is installed, asked for the desktop portal
# before the test could tell the bus the displays: the portal then came up
# without its GNOME part, and so without GNOME's settings.
start_session_manager() {
  dbus-update-activation-environment XDG_CURRENT_DESKTOP XDG_SESSION_TYPE GSETTINGS_BACKEND
  env "$mark" /usr/bin/python3 "$here/session_manager.py" >"$work/session.log" 2>&1 &
  helpers+=($!)
  poll 20 bus_named org.gnome.SessionManager ||
    fail "the session manager's stand-in did not start: $(cat "$work/session.log")"
}

# start_gnome_shell [WIDTHxHEIGHT]: GNOME Shell headless on Wayland, with
# Xwayland, on a virtual monitor of that size (1280x1024 unless given), in a
# session as a player's: its own system bus, settings in memory, its desktop
# portal.
start_gnome_shell() {
  the_desktop gnome-shell gnome-shell
  start_system_bus
  # The shell keeps off the accessibility bus: screen_reader.py then reads
  # the game alone, never waiting on the compositor that draws it.
  start_accessibility_bus
  export GSETTINGS_BACKEND=memory XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
  export WAYLAND_DISPLAY="kt-gnome-$$"
  unset DISPLAY QT_QPA_PLATFORM
  # A shell that runs only on Wayland (GNOME 49) no longer takes --wayland.
  local only_wayland=--wayland
  gnome-shell --help 2>&1 | grep -q -- '--wayland ' || only_wayland=
  start_session_manager
  env "$mark" gnome-shell --headless $only_wayland --virtual-monitor "${1:-1280x1024}" --unsafe-mode \
    --wayland-display="$WAYLAND_DISPLAY" >"$work/shell.log" 2>&1 &
  helpers+=($!)
  shell_windows started >/dev/null || fail "GNOME Shell did not start: $(tail -n 30 "$work/shell.log")"
  grep -q "^WAYLAND_DISPLAY=$WAYLAND_DISPLAY\$" "$work/session.log" ||
    fail "GNOME Shell handed its session manager no Wayland display: $(cat "$work/session.log")"
  local xwayland
  xwayland=$(shell_windows display) || fail "GNOME Shell offers no X display"
  { read -r DISPLAY && read -r XAUTHORITY; } <<<"$xwayland"
  export DISPLAY XAUTHORITY
  # The desktop portal, which gives the toolkit's own title bars GNOME's
  # button layout, is up with GNOME's settings, as in a session the game
  # starts in.
  gdbus call --session --timeout 60 --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop --method org.freedesktop.portal.Settings.Read \
    org.gnome.desktop.wm.preferences button-layout >"$work/portal.log" 2>&1 ||
    fail "GNOME's desktop portal gives no button layout (Debian package xdg-desktop-portal-gnome): $(cat "$work/portal.log")"
}

# shell_check CHECK [ARG...]: a check of shell_windows.py; its fault is
# noted and the case goes on, to show all that is wrong in one run.
shell_check() {
  shell_windows "$@" >"$work/check.log" 2>&1 || {
    sed -n 's/^FAIL: //p' "$work/check.log" | grep . >>"$work/faults" ||
      cat "$work/check.log" >>"$work/faults"
  }
}

# Fails with every fault noted.
no_faults() {
  [ ! -s "$work/faults" ] || fail "$(cat "$work/faults")"
}

# Under GNOME Shell on Wayland the dialogs are the main window's dialogs to
# the shell (owned by it, with a close box and no minimise or maximise box,
# About and victory centred on the screen, the rules on the main window), the
# second start's message is a dialog too, and the top bar names the game by
# its launcher.
gnome_wayland_windows() {
  install_game
  start_gnome_shell
  start_reachable_game
  shell_check main

  screen_reader opens "Правила" "Правила игры."
  shell_check dialog "Правила игры." owner
  shell_check close_box "Правила игры."
  shell_check close "Правила игры."
  screen_reader opens "О программе" "О программе"
  shell_check dialog "О программе" screen
  shell_check close_box "О программе"
  shell_check close "О программе"
  screen_reader tour_to 100
  shell_check dialog "Победа!!!" screen
  shell_check close_box "Победа!!!"

  start_game second
  shell_check refusal "Ход конём"
  shell_check close_box "Ход конём"
  running "$game" || fail "the first game ended: $(cat "$work/game.err")"
  no_faults
}

# The README's picture of the game under GNOME: the board in the middle of a
# tour, the rules open over it. Not a test; tools/take-screenshots runs it,
# with KT_SCREENSHOT naming the file.
gnome_screenshot() {
  install_game
  start_gnome_shell
  start_reachable_game
  shell_check main
  screen_reader tour_to 30
  screen_reader opens "Правила" "Правила игры."
  shell_check dialog "Правила игры." owner
  no_faults
  shell_windows screenshot "${KT_SCREENSHOT:?}" >/dev/null ||
    fail "no screenshot: $(cat "$work/shell.log" | tail -n 5)"
}

# At twice the scale (a 2560 x 2048 screen at 2×, with GNOME's settings
# daemon telling X11 programs the scale, as the session runs it) the board's
# window is drawn with twice its pixels, as sharp as at 1×, not scaled up by
# the shell: on Xwayland its X window is twice its size; on Wayland its
# buffers are (the toolkit's Wayland requests say).
gnome_wayland_at_twice_the_scale() {
  install_game
  start_gnome_shell 2560x2048
  shell_windows scale 2 || fail "the screen's scale cannot be set"
  env "$mark" /usr/libexec/gsd-xsettings >"$work/xsettings.log" 2>&1 &
  helpers+=($!)
  poll 20 x_told_the_scale 2 || fail "GNOME's settings daemon did not tell X11 programs the scale"
  export WAYLAND_DEBUG=client
  start_reachable_game
  unset WAYLAND_DEBUG
  shell_check main
  local width board
  if grep -q 'wl_display#' "$work/game.err"; then
    width=$(sed -n 's/.*wl_shm_pool#[0-9]*\.create_buffer(new id wl_buffer#[0-9]*, [0-9]*, \([0-9]*\), .*/\1/p' \
      "$work/game.err" | sort -n | tail -n1)
    echo "on Wayland: the widest buffer ${width:-none}"
  else
    board=$(window_of "$game") || fail "the game shows no window"
    read -r _ _ width _ < <(geometry "$board")
    echo "on Xwayland: the board's window $width wide"
  fi
  [ "${width:-0}" -ge 1080 ] ||
    note "at twice the scale the board's window is drawn ${width:-0} pixels wide, not 1080: the shell scales it up, or shows it at half its size"
  no_faults
}

# x_told_the_scale FACTOR: X11 programs are told FACTOR times 96 dots an inch.
x_told_the_scale() {
  [[ $(xprop -root RESOURCE_MANAGER 2>/dev/null) == *"Xft.dpi:\\t$((96 * $1))\\n"* ]]
}

# KWin on Wayland, with Xwayland, on a virtual 1280 x 1024 screen, in a
# Plasma session's environment (which gives it Breeze's icons).
start_kwin_wayland() {
  the_desktop kwin_wayland kwin-wayland
  # Debian's binary carries a file capability that an unprivileged container
  # refuses to run; a copy, without it, runs.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
  # The Plasma of KWin's own major version, whose theme gives KWin its icons.
  # KWin 6 (6.3) told of a whole Plasma session besides, with no Plasma
  # running, ends at once on a segmentation fault: it is not told so.
  KDE_SESSION_VERSION=$(dpkg-query -W -f='${Version}' kwin-wayland 2>/dev/null | sed 's/^[0-9]*://; s/\..*//')
  export KDE_SESSION_VERSION=${KDE_SESSION_VERSION:-5} WAYLAND_DISPLAY="kt-kwin-$$"
  unset DISPLAY QT_QPA_PLATFORM
  local whole_session=()
  [ "$KDE_SESSION_VERSION" -ge 6 ] && whole_session=(-u KDE_FULL_SESSION)
  env "${whole_session[@]}" "$mark" KWIN_COMPOSE=Q QT_LOGGING_RULES=kwin_scripting.debug=true "$work/kwin_wayland" \
    --virtual --xwayland --width 1280 --height 1024 --socket "$WAYLAND_DISPLAY" \
    >"$work/kwin.log" 2>&1 &
  helpers+=($!)
  poll 30 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    fail "KWin did not start: $(tail -n 20 "$work/kwin.log")"
  poll 30 bus_named org.kde.KWin || fail "KWin is not on the bus: $(tail -n 20 "$work/kwin.log")"
}

# kwin_script NAME BODY: BODY run by KWin with "windows" its window list.
kwin_script() {
  printf 'const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n%s\n' \
    "$2" >"$work/$1.js"
  local loaded
  loaded=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.loadScript string:"$work/$1.js" string:"$1") &&
    [[ $loaded != *"int32 -1"* ]] &&
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
      org.kde.kwin.Scripting.start >/dev/null || fail "KWin does not run the script $1: $loaded"
}

# kwin_icons: a line "title|icon" for each window of the game, the icon as
# KWin shows it (the name it was looked up by, the sizes it has), written by
# a script that KWin runs.
kwin_icons() {
  # Named by the shell too: a round counted in a subshell is lost to the next.
  local round=$BASHPID-$((++kwin_rounds))
  kwin_script "icons-$round" "for (const w of windows) {
  if (w.pid === $game) print('ICONS-$round ' + w.caption + '|' + String(w.icon));
}
print('ICONS-$round done');"
  poll 20 grep -q "ICONS-$round done" "$work/kwin.log" || fail "KWin's script did not report"
  sed -n "s/.*ICONS-$round \(.*|.*\)/\1/p" "$work/kwin.log"
}
kwin_rounds=0

# Under KWin on Wayland the game's windows show the game's own icon, the one
# its launcher names and the package installs, not one of the icon theme's
# of a similar name; where the toolkit hands KWin each window's icon (KWin
# 6.7 with Qt 6.11), the victory dialog shows none.
kwin_wayland_icons() {
  install_game
  start_accessibility_bus
  start_kwin_wayland
  # KWin 6.7's scripts see no window's icon (below): there the icon is read
  # where the game hands it over, in its Wayland requests.
  local kwin_version icon_by_requests=
  kwin_version=$(dpkg-query -W -f='${Version}' kwin-wayland | sed 's/^[0-9]*://')
  if dpkg --compare-versions "$kwin_version" ge 6.7; then
    icon_by_requests=1
    export WAYLAND_DEBUG=client
  fi
  start_reachable_game
  unset WAYLAND_DEBUG
  local icon sizes size line
  icon=$(sed -n 's/^Icon=//p' "$launcher")
  sizes=$(find "$work/stage/share/icons/hicolor" -path "*/apps/$icon.png" |
    sed 's#.*/\([0-9]*\)x[0-9]*/apps/.*#\1#')
  [ -n "$sizes" ] || fail "no icon $icon installed"
  screen_reader opens "О программе" "О программе"
  local -a lines
  mapfile -t lines < <(kwin_icons)
  [ "${#lines[@]}" -eq 2 ] || fail "KWin shows ${#lines[@]} windows of the game: ${lines[*]}"
  local title missing
  if [ -n "$icon_by_requests" ]; then
    icons_by_requests "$icon"
    no_faults
    return
  fi
  for line in "${lines[@]}"; do
    title=${line%%|*}
    title=${title:-the main window}
    [[ $line == *"QIcon(\"$icon\","* ]] ||
      note "KWin shows '$title' with an icon that is not the launcher's $icon: ${line#*|}"
    missing=
    for size in $sizes; do
      [[ $line == *"QSize($size, $size)"* ]] || missing+=" ${size}x$size"
    done
    [ -z "$missing" ] || note "KWin's icon of '$title' lacks the installed sizes$missing"
  done
  no_faults
}

# icons_by_requests NAME: the main window and About were each handed,
# through the toplevel-icon protocol, an icon named NAME with its pixels, and
# the victory dialog, once the tour is won, its see-through pixels alone.
# KWin 6.7 makes a window's icon of these (the themed icon of that name, else
# the pixels: its xdg_toplevel_icon_v1 server), but its scripts print every
# window's icon as "QIcon()", a bare Qt window's too, so they cannot tell.
icons_by_requests() {
  kwin_script close "for (const w of windows) if (w.pid === $game && w.caption === 'О программе') w.closeWindow();"
  poll 10 about_closed || fail "About does not close"
  screen_reader tour_to 100
  poll 20 victory_handed_an_icon || fail "no victory dialog was handed an icon"
  local given title name
  given=$(handed_icons)
  echo "$given"
  for title in " " "О программе" "Победа!!!"; do
    name=$1
    [ "$title" != "Победа!!!" ] || name=
    awk -F'|' -v t="$title" -v n="$name" '$1 == t && $2 == n && $3 > 0 { found = 1 }
      END { exit !found }' <<<"$given" ||
      note "'$title' was not handed an icon named '$name' with its pixels: $(grep "^$title|" <<<"$given")"
  done
}

# victory_handed_an_icon: the victory dialog has been shown and handed its icon.
victory_handed_an_icon() { handed_icons | grep -q '^Победа!!!|'; }

# about_closed: KWin shows no About of the game's.
about_closed() {
  kwin_icons >"$work/windows"
  ! grep -q '^О программе|' "$work/windows"
}

# handed_icons: a line "title|name|pixels" for each icon the game handed a
# window, read from its Wayland requests (WAYLAND_DEBUG): the window's title,
# the icon's name (empty without one) and how many pictures it holds. The
# protocol's object numbers are used again once freed, so each is followed
# from its latest making.
handed_icons() {
  awk '
    match($0, /xdg_toplevel#[0-9]+\.set_title\(".*"\)/) {
      call = substr($0, RSTART, RLENGTH); split(call, part, "\\.set_title\\(\"")
      title[part[1]] = substr(part[2], 1, length(part[2]) - 2)
    }
    match($0, /create_icon\(new id xdg_toplevel_icon_v1#[0-9]+\)/) {
      id = substr($0, RSTART + 19, RLENGTH - 20); name[id] = ""; pixels[id] = 0
    }
    match($0, /xdg_toplevel_icon_v1#[0-9]+\.set_name\(".*"\)/) {
      call = substr($0, RSTART, RLENGTH); split(call, part, "\\.set_name\\(\"")
      name[part[1]] = substr(part[2], 1, length(part[2]) - 2)
    }
    match($0, /xdg_toplevel_icon_v1#[0-9]+\.add_buffer\(/) {
      id = substr($0, RSTART, RLENGTH - 12); pixels[id]++
    }
    match($0, /set_icon\(xdg_toplevel#[0-9]+, xdg_toplevel_icon_v1#[0-9]+\)/) {
      call = substr($0, RSTART + 9, RLENGTH - 10); split(call, part, ", ")
      print title[part[1]] "|" name[part[2]] "|" pixels[part[2]]
    }' "$work/game.err"
}

# note FAULT: noted, and the case goes on.
note() { echo "$*" >>"$work/faults"; }

# The part of WM_CLASS that launchers match (the class, after the instance).
window_class() {
  xprop -id "$1" WM_CLASS | sed -n 's/.*= *"[^"]*", *"\([^"]*\)".*/\1/p'
}

# On X11 under a window manager: the main window's frame centred on the
# screen, its class naming the launcher, the box that refuses a second start
# with the game's icon, and the victory dialog the game's window as the
# toolkit named it: its class and its launcher's name those of the board.
# xfwm4 and Openbox draw the dialog's own see-through icon, so no icon; KWin
# draws the launcher's icon on every window whose launcher it finds, so the
# game's own, as on any KDE program's dialog.
x11_windows() {
  install_game
  start_xvfb
  start_accessibility_bus
  start_window_manager "$1"
  start_reachable_game
  local board class wanted victory
  board=$(expect_board "$game")
  poll 10 frame_centred "$board" ||
    note "the main window's frame is not centred on the 1280x1024 screen: $(frame_geometry "$board")"
  class=$(window_class "$board")
  wanted=$(sed -n 's/^StartupWMClass=//p' "$launcher")
  [ "$class" = "${wanted:-$launcher_id}" ] ||
    note "the window's class '$class' names no launcher: $launcher_id.desktop wants '${wanted:-$launcher_id}'"
  refusal_carries_the_games_icon "$board"

  screen_reader tour_to 100
  poll 20 dialog_shown "Победа!!!" >/dev/null || fail "no victory dialog"
  victory=$(dialog_shown "Победа!!!")
  local property
  for property in WM_CLASS _KDE_NET_WM_DESKTOP_FILE _GTK_APPLICATION_ID; do
    [ "$(xprop -id "$victory" "$property" | cut -d' ' -f2-)" = \
      "$(xprop -id "$board" "$property" | cut -d' ' -f2-)" ] ||
      note "the victory dialog's $property is not the board's: $(xprop -id "$victory" "$property")"
  done
  # shellcheck disable=SC2016 # expanded by the inner shell
  poll 10 sh -c 'xprop -id "$1" _NET_FRAME_EXTENTS | grep -q =' _ "$victory" ||
    fail "the victory dialog is not framed"
  sleep 1  # for the frame to be drawn: X tells no one when it is
  local x y w top icon
  read -r x y w _ < <(frame_geometry "$victory")
  read -r _ _ top _ < <(xprop -id "$victory" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  icon=$(/usr/bin/python3 "$here/title_bar_icon.py" "$x" "$y" "$w" "$top") ||
    fail "the title bar could not be read: $icon"
  echo "the victory dialog's title bar under $1: $icon"
  case $1:$icon in
    kwin_x11:*) ;;
    *:plain*) ;;
    *:icon*) note "the victory dialog's title bar shows an icon: $icon" ;;
    *) fail "the title bar could not be read: $icon" ;;
  esac
  no_faults
}
kwin_x11_windows() { x11_windows kwin_x11; }

# refusal_carries_the_games_icon BOARD: the box that refuses a second start
# has the icon the board's window has; a window without one is given one by
# the window manager, by its class (KWin's lookup by the parts of the name
# finds another program's).
refusal_carries_the_games_icon() {
  local box games
  start_game second
  box=$(window_of "$second") || fail "the second start shows no window$(stderr_note "$second")"
  games=$(xprop -id "$1" _NET_WM_ICON)
  [[ $games == *" = "* ]] || note "the board's window has no icon: $games"
  [ "$(xprop -id "$box" _NET_WM_ICON)" = "$games" ] ||
    note "the refusal's icon is not the game's: $(xprop -id "$box" _NET_WM_ICON | cut -c1-80)"
  xdotool windowfocus --sync "$box" key Return
  poll 20 ended second || fail "the second start does not end after OK"
}
xfwm4_windows() { x11_windows xfwm4; }
openbox_windows() { x11_windows openbox; }

# Breeze Dark's colours, as Plasma writes them into kdeglobals; Qt's KDE
# platform theme reads them there.
breeze_dark_tooltip=41,44,48
breeze_dark_kdeglobals() {
  mkdir -p "$work/config"
  cat >"$work/config/kdeglobals" <<COLOURS
[General]
ColorScheme=BreezeDark

[Colors:Button]
BackgroundNormal=49,54,59
BackgroundAlternate=64,69,74
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177
DecorationFocus=61,174,233

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177

[Colors:Tooltip]
BackgroundNormal=$breeze_dark_tooltip
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177

[Colors:View]
BackgroundNormal=20,22,24
BackgroundAlternate=29,31,34
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177
ForegroundLink=29,153,243

[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177

[WM]
activeBackground=49,54,59
activeForeground=252,252,252
inactiveBackground=42,46,50
inactiveForeground=161,169,177
COLOURS
}

# caption_contrast WINDOW X Y WIDTH HEIGHT: how well the caption of the
# button at that place of the window reads (2 decimals), and the colour of
# its face ("ratio red green blue").
caption_contrast() {
  env "$mark" /usr/bin/python3 "$here/caption_contrast.py" "$@" ||
    fail "the window $1 could not be read"
}

# readable WHAT RATIO: at least 4.5, WCAG's least for letters of this size.
readable() {
  echo "$1: contrast $2"
  awk -v r="$2" 'BEGIN { exit !(r >= 4.5) }' || note "$1 does not read under the dark scheme: contrast $2"
}

# scheme_colour WHAT WANTED RED GREEN BLUE: the colour shown is the
# scheme's ("r,g,b"), or a light one ("light": no channel below 200).
scheme_colour() {
  echo "$1: $3,$4,$5"
  if [ "$2" = light ]; then
    [ "$3" -ge 200 ] && [ "$4" -ge 200 ] && [ "$5" -ge 200 ] ||
      note "$1 does not follow the scheme: it shows $3,$4,$5, not a light colour"
  else
    [ "$3,$4,$5" = "$2" ] || note "$1 does not follow the scheme: it shows $3,$4,$5, not $2"
  fi
}

# A high-contrast dark scheme as a player would make one in Plasma's colour
# settings: black windows, white text, a cyan selection, yellow links.
high_contrast_kdeglobals() {
  mkdir -p "$work/config"
  local group
  {
    echo "[General]"
    echo "ColorScheme=HighContrastDark"
    for group in Button Tooltip View Window; do
      printf '\n[Colors:%s]\n' "$group"
      echo "BackgroundNormal=0,0,0"
      echo "BackgroundAlternate=0,0,0"
      echo "ForegroundNormal=255,255,255"
      echo "ForegroundInactive=63,242,63"
      echo "ForegroundLink=255,255,0"
      echo "ForegroundVisited=255,255,0"
      echo "DecorationFocus=255,255,0"
    done
    printf '\n[Colors:Selection]\n'
    echo "BackgroundNormal=26,235,255"
    echo "ForegroundNormal=0,0,0"
    echo "ForegroundInactive=0,0,0"
  } >"$work/config/kdeglobals"
}

# square_luminance BOARD TOP N: the mean luminance of square n's inside; the
# squares stand 32 pixels apart from 120,328 of the client area (square 1,
# rows counted from the bottom), each 33 x 33, their neighbours over their
# top row and right column.
square_luminance() {
  local row=$((($3 - 1) / 10)) column=$((($3 - 1) % 10))
  env "$mark" /usr/bin/python3 "$here/caption_contrast.py" --mean "$1" \
    $((121 + 32 * column)) $(($2 + 329 - 32 * row)) 31 31 ||
    fail "the window $1 could not be read"
}

# squares_apart BOARD TOP FIRST SECOND LEAST: the contrast (2 decimals) of the
# two squares' mean luminance; true when it is LEAST or more.
squares_apart() {
  local first second
  first=$(square_luminance "$1" "$2" "$3")
  second=$(square_luminance "$1" "$2" "$4")
  awk -v a="$first" -v b="$second" -v least="$5" 'BEGIN {
    r = ((a > b ? a : b) + 0.05) / ((a > b ? b : a) + 0.05)
    printf "%.2f\n", r
    exit !(r >= least) }'
}

# squares_stand_apart BOARD TOP FORMAT: the knight taken from square 1 to 13
# by the mouse, the offered square 25, the visited square 1 and square 55,
# neither, are told apart by their lightness as in the light scheme (Breeze
# Light: 2.74 offered against not offered, 3.56 visited against not offered;
# in format 2, where only the visited squares show a picture, 1.07).
squares_stand_apart() {
  click_in_client "$1" 136 344
  click_in_client "$1" 200 312
  if [ "$3" = 1 ]; then
    # Drawn when square 25 shows its offer; X tells no one when it is.
    poll 10 squares_apart "$1" "$2" 25 55 2.7 >/dev/null || :
    apart "format 1: offered against not offered" "$1" "$2" 25 55 2.7
    apart "format 1: visited against not offered" "$1" "$2" 1 55 3.5
  else
    # Drawn when the knight shows on square 13, among plain squares.
    poll 10 squares_apart "$1" "$2" 13 55 1.5 >/dev/null || :
    apart "format 2: visited against not offered" "$1" "$2" 1 55 1.05
  fi
}

# apart WHAT BOARD TOP FIRST SECOND LEAST: says how far the squares stand
# apart, and notes it when that is less than LEAST.
apart() {
  local what=$1 ratio
  shift
  if ratio=$(squares_apart "$@"); then
    echo "$what: contrast $ratio"
  else
    note "$what: the squares look alike: contrast $ratio, not $5"
  fi
}

# changes_since WINDOW KEPT: what has changed on the window since its pixels
# were kept in KEPT ("none", or the box of the changes and how well they
# stand out).
changes_since() {
  env "$mark" /usr/bin/python3 "$here/caption_contrast.py" --mark "$1" "$2" ||
    fail "the window $1 could not be read"
}
# mark_moved WINDOW KEPT BEFORE: a mark shows, not the one described BEFORE.
mark_moved() {
  local now
  now=$(changes_since "$1" "$2")
  [[ $now != none* ]] && [ "$now" != "$3" ]
}
mark_gone() { [[ $(changes_since "$@") == none ]]; }

# focus_marks_seen BOARD TOP FORMAT: Tab moves the keyboard focus over the
# offered squares, the knight's and Сброс; each carries a mark that stands
# out from what lies under it, and a mouse press hides it again.
focus_marks_seen() {
  local base="$work/unmarked" found="" seen_reset=0 tabs x y w h
  env "$mark" /usr/bin/python3 "$here/caption_contrast.py" --keep "$1" "$base" ||
    fail "the window $1 could not be read"
  xdotool windowfocus --sync "$1"
  for tabs in 1 2 3 4 5 6 7 8; do
    xdotool key Tab
    # Drawn when the pixels change; X tells no one when it is.
    poll 10 mark_moved "$1" "$base" "$found" ||
      { note "format $3: no focus mark after $tabs presses of Tab"; return; }
    found=$(changes_since "$1" "$base")
    echo "format $3, Tab $tabs: $found"
    [[ $found == *seen ]] || note "format $3: a focus mark hard to see: $found"
    read -r x y w h _ <<<"$found"
    # Сброс stands below the squares, at 344,400 of the client area.
    [ "$y" -lt $(($2 + 390)) ] || { seen_reset=1; break; }
  done
  [ "$seen_reset" = 1 ] || note "format $3: Tab never reached Сброс"
  # A press of the right button on the focused button (it clicks nothing).
  xdotool mousemove --window "$1" $((x + w / 2)) $((y + h / 2)) click 3
  poll 10 mark_gone "$1" "$base" || note "format $3: the focus mark stays after a mouse press"
}

# Under a dark colour scheme, through Qt's GTK platform theme (GNOME's
# Adwaita-dark) or through its KDE one (Plasma's Breeze Dark, and a
# high-contrast dark scheme of black, white and cyan): the captions of Сброс
# and of the victory dialog's OK read, the board's frame and the squares'
# back colour, colours of the desktop's scheme, are the dark scheme's, the
# offered, not offered and visited squares stand apart, and the keyboard
# focus can be seen, in both board formats.
dark_scheme() {
  start_xvfb
  start_accessibility_bus
  local window_text tooltip=""
  case $1 in
    adwaita)
      local plugins
      plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
      [ -e "$plugins/platformthemes/libqgtk3.so" ] ||
        fail "Qt's GTK platform theme is not installed (Debian package qt6-gtk-platformtheme)"
      export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark XDG_CURRENT_DESKTOP=GNOME
      # Adwaita-dark's text, as each Qt's GTK theme takes it (240,240,240
      # through Qt 6.4's): a light grey, where the light scheme's is black.
      # (Qt's GTK theme takes no tooltip colours from GTK: they stay Qt's own.)
      window_text=light ;;
    breeze | high_contrast)
      if [ "$1" = breeze ]; then
        breeze_dark_kdeglobals
        window_text=252,252,252 tooltip=$breeze_dark_tooltip
      else
        high_contrast_kdeglobals
        window_text=255,255,255 tooltip=0,0,0
      fi
      use_kde_theme ;;
  esac
  start_reachable_game
  local board victory top
  board=$(expect_board "$game")
  top=$(client_top "$board")
  # Сброс at 344,400 of the board's client area; OK at 168,48 of the
  # victory dialog's; each 81 x 25.
  local ratio r g b
  read -r ratio _ < <(caption_contrast "$board" 344 $((top + 400)) 81 25)
  readable "Сброс" "$ratio"
  # The board's frame is drawn in the scheme's window text colour: light
  # under a dark scheme, which shows the scheme reached the game at all. Its
  # strip above the squares lies at 104,16 to 457,40 of the client area.
  read -r r g b < <(frame_colour "$board" "$top")
  scheme_colour "the board's frame" "$window_text" "$r" "$g" "$b"
  squares_stand_apart "$board" "$top" 1
  focus_marks_seen "$board" "$top" 1
  screen_reader chooses format "Вариант 2"
  if [ -n "$tooltip" ]; then
    # The plain board shows the squares' back colour, the tooltips' of the
    # scheme; the top-right square stands at 408,40, 33 x 33.
    sleep 0.5  # for it to be drawn: X tells no one when it is
    read -r _ r g b < <(caption_contrast "$board" 408 $((top + 40)) 33 33)
    scheme_colour "the squares' back colour" "$tooltip" "$r" "$g" "$b"
  fi
  squares_stand_apart "$board" "$top" 2
  focus_marks_seen "$board" "$top" 2
  click_in_client "$board" 384 412  # Сброс: a new game for the tour
  screen_reader tour_to 100
  poll 20 dialog_shown "Победа!!!" >/dev/null || fail "no victory dialog"
  victory=$(dialog_shown "Победа!!!")
  sleep 0.5  # for it to be drawn: X tells no one when it is
  read -r ratio _ < <(caption_contrast "$victory" 168 48 81 25)
  readable "the victory dialog's OK" "$ratio"
  no_faults
}
# Breeze Light's colours, the light scheme Plasma starts with.
breeze_light_kdeglobals() {
  mkdir -p "$work/config"
  cat >"$work/config/kdeglobals" <<COLOURS
[General]
ColorScheme=BreezeLight

[Colors:Button]
BackgroundNormal=252,252,252
ForegroundNormal=35,38,39

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=255,255,255

[Colors:Tooltip]
BackgroundNormal=247,247,247
ForegroundNormal=35,38,39

[Colors:View]
BackgroundNormal=255,255,255
ForegroundNormal=35,38,39

[Colors:Window]
BackgroundNormal=239,240,241
ForegroundNormal=35,38,39
COLOURS
}

# frame_colour_is BOARD TOP R,G,B: the board's frame shows that colour.
frame_colour_is() { [ "$(frame_colour "$1" "$2" | tr ' ' ,)" = "$3" ]; }

# frame_colour BOARD TOP: "red green blue" of the board's frame, its strip
# above the squares (104,16 to 457,40 of the client area).
frame_colour() {
  local r g b
  read -r _ r g b < <(caption_contrast "$1" 140 $(($2 + 18)) 40 20)
  echo "$r $g $b"
}

# use_kde_theme: the game takes its colours from kdeglobals in the test's
# configuration, through Qt's KDE platform theme, as in a Plasma session.
use_kde_theme() {
  export XDG_CONFIG_HOME="$work/config" XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
  export KDE_SESSION_VERSION=5
}

# Plasma's colour scheme changed from Breeze Light to Breeze Dark while the
# game runs, as its settings change it: kdeglobals written anew, and the
# desktop portal telling the programs (tests/app/settings_portal.py stands in
# for xdg-desktop-portal-kde). The game takes the new scheme at once, and in
# it Сброс reads, the squares stand apart and the focus can be seen.
dark_scheme_while_running() {
  start_xvfb
  start_accessibility_bus
  breeze_light_kdeglobals
  use_kde_theme
  local said
  coproc portal { exec env "$mark" /usr/bin/python3 "$here/settings_portal.py"; }
  helpers+=("$portal_PID")
  read -r -t 30 said <&"${portal[0]}" || said=""
  [ "$said" = ready ] || fail "the stand-in desktop portal did not start: ${said:-nothing said}"
  start_reachable_game
  local board top ratio
  board=$(expect_board "$game")
  top=$(client_top "$board")
  frame_colour_is "$board" "$top" 35,38,39 || note "the game did not start in Breeze Light"
  breeze_dark_kdeglobals
  echo "org.kde.kdeglobals.General ColorScheme BreezeDark" >&"${portal[1]}"
  read -r -t 30 said <&"${portal[0]}" || fail "the stand-in desktop portal did not answer"
  # Drawn when the frame turns; X tells no one when it is.
  if poll 10 frame_colour_is "$board" "$top" 252,252,252; then
    echo "the board's frame turned to Breeze Dark's text colour"
  else
    note "the game keeps the light scheme after the change to Breeze Dark"
  fi
  read -r ratio _ < <(caption_contrast "$board" 344 $((top + 400)) 81 25)
  readable "Сброс" "$ratio"
  squares_stand_apart "$board" "$top" 1
  focus_marks_seen "$board" "$top" 1
  no_faults
}

adwaita_dark_scheme() { dark_scheme adwaita; }
breeze_dark_scheme() { dark_scheme breeze; }
high_contrast_dark_scheme() { dark_scheme high_contrast; }

"$case_name"
