#!/usr/bin/env bash
# The built game as a blind player hears it: Debian's Orca, speaking Russian
# to no sound device, reads the game while the test plays with the keyboard
# (Tab, Space, the menus) and Orca's own commands. What Orca would say is read
# from its debug log, as "SPEECH OUTPUT: '...'" lines.
#
# Usage: speech_test.sh CASE GAME SEND_CLOSE
set -euo pipefail

case_name=$1
game_binary=$2
send_close=$3
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib.sh"

speech_log=$work/orca.log
# A failing run leaves Orca's whole log here, for the developer.
kept_log=${KT_SPEECH_LOG:-}
keep_log() { [ -z "$kept_log" ] || cp "$speech_log" "$kept_log" 2>/dev/null || true; }
trap 'keep_log; end_session' EXIT

# A Russian locale for Orca's own words ("кнопка", "диалог"), made here when
# the system has none.
use_russian() {
  if ! grep -qix 'ru_RU.utf-\?8' < <(locale -a 2>/dev/null); then
    mkdir -p "$work/locale"
    localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" 2>"$work/localedef.log" ||
      fail "no Russian locale: $(cat "$work/localedef.log")"
    export LOCPATH=$work/locale
  fi
  export LANG=ru_RU.UTF-8 LANGUAGE=ru
  unset LC_ALL
}

# A window manager, which activates and focuses the windows as they come, as
# on a player's desktop: Orca follows the active window.
start_window_manager() {
  env "$mark" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  poll 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "Openbox did not start: $(cat "$work/openbox.log")"
}

# screen_reader_status PROPERTY: sets the launcher's status PROPERTY on.
screen_reader_status() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$1" \
    variant:boolean:true >/dev/null
}

# Orca on the test's own accessibility bus, with a home of its own and speech
# through speech-dispatcher to ALSA's null device: its PulseAudio output
# would wait for ever for a sound server that is not there.
start_screen_reader() {
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  export XDG_CACHE_HOME=$work/home/.cache GSETTINGS_BACKEND=memory
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
CONF
  # A desktop with a screen reader says so; the game and Orca both ask. The
  # launcher of at-spi2-core 2.62 (Debian testing) has IsEnabled alone; the
  # older ones have ScreenReaderEnabled too.
  screen_reader_status IsEnabled || fail "cannot set IsEnabled"
  screen_reader_status ScreenReaderEnabled 2>/dev/null || true
  unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON NO_AT_BRIDGE
  env "$mark" /usr/bin/python3 "$here/speaking_reader.py" "$speech_log" \
    -u "$work/orca-settings" --disable braille >"$work/orca.out" 2>&1 &
  helpers+=($!)
  poll 60 grep -q 'SPEECH OUTPUT' "$speech_log" 2>/dev/null ||
    fail "Orca said nothing: $(tail -n 30 "$work/orca.out")"
}

# What Orca has said, one utterance a line, from line FROM of its log on.
said_from() {
  tail -n "+$1" "$speech_log" | sed -nE "s/^.* - SPEECH OUTPUT: '(.*)'( ?[[{].*)?\$/\1/p"
}
log_end() { wc -l <"$speech_log"; }
said_since() { said_from "$1" | grep -F -- "$2" >/dev/null; }

# settled: Orca has written nothing to its log for half a second, so that it
# has handled all that came before. A key pressed while it is still busy with
# the last one reaches the game late, and Alt then opens no menu.
settled() {
  local size
  size=$(stat -c %s "$speech_log")
  sleep 0.5
  [ "$(stat -c %s "$speech_log")" -eq "$size" ]
}

# step WHAT EXPECTED KEY...: presses the keys and waits until Orca has said
# EXPECTED (a fixed string) in one utterance; prints what it said meanwhile.
heard=
step() {
  local what=$1 expected=$2 from
  shift 2
  poll 30 settled || fail "$what: Orca never stops writing"
  from=$(($(log_end) + 1))
  xdotool key --delay 100 "$@"
  poll 30 said_since "$from" "$expected" ||
    fail "$what: Orca did not say \"$expected\"; it said: $(said_from "$from" | tr '\n' '|')"
  poll 30 settled || fail "$what: Orca never stops writing"
  heard=$(said_from "$from")
  printf '%s: %s\n' "$what" "$(tr '\n' '|' <<<"$heard")"
}

# never_said TEXT: what the last step heard holds no TEXT.
never_said() {
  ! grep -qF -- "$1" <<<"$heard" || fail "Orca said \"$1\": $(tr '\n' '|' <<<"$heard")"
}

# once TEXT: the last step heard TEXT once, not again.
once() {
  [ "$(grep -cF -- "$1" <<<"$heard")" -eq 1 ] ||
    fail "Orca said \"$1\" more than once: $(tr '\n' '|' <<<"$heard")"
}

# also_said TEXT: the last step heard TEXT too.
also_said() {
  grep -qF -- "$1" <<<"$heard" || fail "Orca did not say \"$1\": $(tr '\n' '|' <<<"$heard")"
}

# in_order FIRST THEN: the last step heard FIRST, and THEN only after it,
# in one utterance or in a later one.
in_order() {
  local said before after
  said=$(tr '\n' '|' <<<"$heard")
  before=${said%%"$1"*}
  after=${said%%"$2"*}
  if [ "$before" = "$said" ] || [ "$after" = "$said" ] || [ "${#before}" -ge "${#after}" ]; then
    fail "Orca did not say \"$1\" before \"$2\": $said"
  fi
}

# at_most CHARACTERS TEXT: the utterance of the last step holding TEXT, as
# Orca speaks it (its own words around the game's included), is no longer
# than CHARACTERS.
at_most() {
  local said
  said=$(grep -F -- "$2" <<<"$heard" | head -n 1)
  [ "${#said}" -le "$1" ] || fail "Orca said ${#said} characters, over $1: $said"
}

# press_until WHAT EXPECTED KEY: presses KEY, which moves the focus from
# button to button, until Orca reads one as EXPECTED; a few times at most.
press_until() {
  local what=$1 expected=$2 key=$3 tries from
  for tries in 1 2 3 4 5 6 7 8; do
    poll 30 settled || fail "$what: Orca never stops writing"
    from=$(($(log_end) + 1))
    xdotool key "$key"
    poll 30 said_since "$from" "" || fail "$what: Orca read nothing after $key"
    poll 30 settled || fail "$what: Orca never stops writing"
    if said_since "$from" "$expected"; then
      heard=$(said_from "$from")
      printf '%s: %s\n' "$what" "$(tr '\n' '|' <<<"$heard")"
      return 0
    fi
  done
  fail "$what: Orca never said \"$expected\" after $tries presses of $key"
}

# The player's terminal stays empty while the screen reader reads the game
# and its dialogs come and go: nothing of the toolkit's, whose bridge, left to
# itself, writes a line for each object the reader asks about after a dialog
# is gone (Qt 6.8 with Orca 48: hundreds at each closing of About), and two
# when the reader answers a key late (any Qt, on a loaded machine).
quiet_game() {
  [ ! -s "$work/game.err" ] ||
    fail "the game wrote to its standard error: $(head -n 5 "$work/game.err")"
}

# open_menus: Alt, which selects "Опции" on the menu bar. Alt opens nothing
# when another event reaches the window between its press and its release (a
# window given the focus back late, under the sanitizers), so it is pressed
# again then, as a player would.
open_menus() {
  local tries from
  for tries in 1 2 3 4 5; do
    poll 30 settled || fail "the menus: Orca never stops writing"
    from=$(($(log_end) + 1))
    # Held as a hand holds it: the toolkit hands each key to the screen
    # reader before the window sees it, and a press and release a few
    # milliseconds apart can reach the window out of turn on a busy machine.
    xdotool keydown alt sleep 0.2 keyup alt
    if poll 5 said_since "$from" "Опции"; then
      poll 30 settled || fail "the menus: Orca never stops writing"
      heard=$(said_from "$from")
      # The menu bar left again at once: a late focus took it away. ("Опции."
      # up to Orca 48, "Опции меню" from Orca 51.)
      grep -qxE 'Опции(\.| меню)' < <(tail -n 1 <<<"$heard") || continue
      printf 'the menus: %s\n' "$(tr '\n' '|' <<<"$heard")"
      return 0
    fi
  done
  fail "the menus: Orca never said \"Опции\" after $tries presses of Alt: $(said_from "$from" | tr '\n' '|')"
}

# Everything up to the first square read: the X server with a window
# manager, the accessibility bus, Orca, the game.
start_all() {
  start_xvfb
  start_window_manager
  use_russian
  start_accessibility_bus
  start_screen_reader
  start_game game
  local board
  board=$(expect_board "$game")
  poll 30 said_since 1 'конь, ход 1, осталось 99' ||
    fail "Orca did not read the first square: $(said_from 1 | tr '\n' '|')"
  # The window manager activates the window in its own time; keys pressed
  # before go elsewhere.
  poll 30 sh -c '[ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]' _ "$board" ||
    fail "the game's window never became the active one"
}

# A game played by ear with Tab and Space: each move, the squares offered, a
# choice of colour, the whole board read with Orca's flat review (the
# keypad's 8 reads the focus's line, 9 the line below), Сброс. What Orca must
# say at each step:
#   what                  keys             heard
play_steps=(
  "knight offers"         "space"          "Можно на 3 2, 2 3."
  "Tab to the offer"      "Tab"            "можно пойти"
  "move 2"                "space"          "Ход 2 на 3 2. Можно на 5 1, 1 3, 5 3, 2 4, 4 4."
  "the menus"             "open_menus"     "Опции"
  "Опции"                 "Down"           "Доска"
  "Доска"                 "Right"          "Фотмат"
  "Цвет"                  "Down"           "Цвет"
  "its colours"           "Right"          "Цвет 1"
  "Цвет 3"                "Down Down"      "Цвет 3"
  "colour chosen"         "Return"         "Цвет: Цвет 3."
  "the knight's row"      "KP_Up"          "3 2 конь, ход 2, осталось 98"
  "the row below"         "KP_Page_Up"     "1 1 пройдена, ход 1"
)
plays_by_ear() {
  start_all
  local k
  for ((k = 0; k < ${#play_steps[@]}; k += 3)); do
    if [ "${play_steps[k + 1]}" = open_menus ]; then
      open_menus
      continue
    fi
    # shellcheck disable=SC2086  # the keys are words
    step "${play_steps[k]}" "${play_steps[k + 2]}" ${play_steps[k + 1]}
    case ${play_steps[k]} in
      "knight offers" | "Tab to the offer" | "colour chosen") once "${play_steps[k + 2]}" ;;
      "move 2")
        once "${play_steps[k + 2]}"
        at_most 90 "Ход 2 на"
        ;;
    esac
  done
  press_until "Tab to Сброс" "Сброс" Tab
  step "Сброс" "Новая игра. Конь на 1 1." space
  once "Новая игра."
  quiet_game
}

# The board read square by square. Where-am-I (the keypad's Enter) on a
# square says its place and state, and on the knight how far the tour has
# gone. The arrow keys reach every square, offered or not; a square not
# offered refuses Space. Where-am-I is asked only where Enter changes nothing:
# on a loaded machine the toolkit hands a key Orca answers late to the window
# as well (Qt 6.4, Orca 43), and Enter on an offer would move the knight.
board_by_structure() {
  start_all
  step "where am I on the knight" "1 1 конь, ход 1, осталось 99" KP_Enter
  step "knight offers" "Можно на 3 2, 2 3." space
  step "Tab to the offer" "3 2 можно пойти" Tab
  once "можно пойти"
  step "move 2" "Ход 2 на 3 2." space
  at_most 90 "Ход 2 на"
  step "right of the knight" "4 2 не пройдена" Right
  step "where am I there" "4 2 не пройдена" KP_Enter
  step "Space there" "пробел" space
  never_said "Ход"
  never_said "Можно на"
  step "the square above" "4 3 не пройдена" Up
  step "an offer above it" "4 4 можно пойти" Up
  step "move 3" "Ход 3 на 4 4." space
  step "left of the knight" "3 4 не пройдена" Left
  step "back on the knight" "4 4 конь, ход 3, осталось 97" Right
  quiet_game
}

# said_at_most CHARACTERS: all that the last step heard, the key's echo and
# Orca's own words included, is no longer than CHARACTERS.
said_at_most() {
  local said
  said=$(tr '\n' ' ' <<<"$heard")
  said=${said% }
  [ "${#said}" -le "$1" ] || fail "Orca said ${#said} characters, over $1: $said"
}

# With Orca's own settings, a Tab or an arrow on the board says the square it
# reaches, its place and its state, and nothing of the squares around it,
# whether it goes to another row or not. From the knight on 1 1:
#   what                key      heard
square_steps=(
  "Tab to the offer"    "Tab"    "3 2 можно пойти"
  "Tab to the next"     "Tab"    "2 3 можно пойти"
  "Up"                  "Up"     "2 4 не пройдена"
  "Right"               "Right"  "3 4 не пройдена"
  "Down"                "Down"   "3 3 не пройдена"
  "Left, the offer"     "Left"   "2 3 можно пойти"
  "Down again"          "Down"   "2 2 не пройдена"
  "Left again"          "Left"   "1 2 не пройдена"
  "Down to the knight"  "Down"   "1 1 конь, ход 1, осталось 99"
)
one_square_a_tab() {
  start_all
  step "knight offers" "Можно на 3 2, 2 3." space
  local k
  for ((k = 0; k < ${#square_steps[@]}; k += 3)); do
    step "${square_steps[k]}" "${square_steps[k + 2]}" "${square_steps[k + 1]}"
    once "${square_steps[k + 2]}"
    said_at_most 60
  done
  quiet_game
}

# open_dialog WHAT TITLE HEARD KEY...: opens a dialog and checks what Orca
# says of it, with nothing said greyed or as an alarm, and nothing of the menu
# bar the command was chosen from.
open_dialog() {
  local what=$1 title=$2 expected=$3
  shift 3
  step "$what" "$expected" "$@"
  never_said "неактивно"
  never_said "тревога"
  never_said "строка меню"
  never_said "Опции"
  once "$title"
}

# close_dialog TITLE: its close box; the main window is read again.
close_dialog() {
  local from
  poll 30 settled || fail "closing $1: Orca never stops writing"
  from=$(($(log_end) + 1))
  close_window "$(dialog_shown "$1")"
  poll 30 said_since "$from" "Ход конём" ||
    fail "closing $1: Orca did not read the main window: $(said_from "$from" | tr '\n' '|')"
  poll 30 settled || fail "closing $1: Orca never stops writing"
  heard=$(said_from "$from")
  printf 'closing %s: %s\n' "$1" "$(tr '\n' '|' <<<"$heard")"
  # The knight, which has the focus again, is not read as unavailable; the
  # squares of its row that are not offered are, from Orca 48 on.
  ! grep -A1 -F "конь, ход" <<<"$heard" | grep -qx 'неактивно\.*' ||
    fail "closing $1: Orca read the knight as unavailable: $(tr '\n' '|' <<<"$heard")"
}

# The rules, About and the victory are read as dialogs, title and text, when
# they open, and closing them leaves the game's standard error quiet.
dialogs_by_ear() {
  start_all
  open_menus
  step "Правила" "Правила" Right
  open_dialog "the rules" "Правила игры." \
    "Правила игры. диалог Короче, тут такая хрень: у тебя есть конявка" Return
  close_dialog "Правила игры."

  open_menus
  step "Правила" "Правила" Right
  step "О программе" "О программе" Right
  open_dialog "About" "О программе" \
    "О программе диалог Zavrin Studio. Version $version. www.example.org" Return
  close_dialog "О программе"

  # The tour up to its last move pressed over the accessibility bus, then the
  # last one with the keyboard.
  timeout -s KILL 150 env "$mark" /usr/bin/python3 "$here/screen_reader.py" "$game" tour_to 99 \
    >"$work/tour.log" 2>&1 || fail "the tour to move 99: $(cat "$work/tour.log")"
  press_until "Tab to the last square" "можно пойти" Tab
  open_dialog "the victory" "Победа!!!" \
    "Победа!!! диалог Поздравляю! Вы добились желаемого результата!!!" space
  # The last move, then the dialog, each said once.
  in_order "Ход 100 на " "Победа!!!"
  once "Ход 100 на "
  never_said "Ходов нет."
  step "OK" "Ход конём" space
  quiet_game
}

# typed KEY: KEY as xdotool is given it. F10 goes as its key's code: with
# the keymap of xkeyboard-config 2.48 (Debian testing), which gives that key
# a level for Ctrl+Alt, xdotool 3.20160805 types the key name F10 with Alt
# held (Orca's log: Alt_L pressed, then F10 with Alt), which the game rightly
# takes for Alt+F10. A player's F10 key sends the key alone.
typed() {
  if [ "$1" != F10 ]; then
    echo "$1"
    return
  fi
  xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -nE 's/^ *<FK10> *= *([0-9]+);.*/\1/p' | grep . ||
    fail "no key for F10 in the X server's keymap"
}

# tap_menus KEY WHEN TRY: Space on the knight, whose offers Orca then speaks,
# and a quick tap of KEY (alt or F10) with Right straight after it, while
# the news is still being made ("while") or once Orca has begun to speak it
# ("after"). The tap selects "Опции" and Right goes on to "Правила" on the
# menu bar, never to a square; Escape gives the knight the focus back.
tap_menus() {
  local key when=$2 what="$1 $2 a news, try $3" from
  key=$(typed "$1")
  poll 30 settled || fail "$what: Orca never stops writing"
  from=$(($(log_end) + 1))
  if [ "$when" = while ]; then
    xdotool key --delay 30 space "$key" Right
  else
    xdotool key space
    poll 30 said_since "$from" "Можно на" ||
      fail "$what: Orca did not say the offers: $(said_from "$from" | tr '\n' '|')"
    xdotool key --delay 30 "$key" Right
  fi
  poll 30 said_since "$from" "Правила" ||
    fail "$what: Orca did not say \"Правила\"; it said: $(said_from "$from" | tr '\n' '|')"
  poll 30 settled || fail "$what: Orca never stops writing"
  heard=$(said_from "$from")
  never_said "не пройдена"
  step "$what, Escape" "1 1 конь" Escape
}

# A tap of Alt or F10 opens the menus, however soon after a news it comes
# and however late Orca answers the keys: KT_MENU_TAPS tries each way for
# Alt, which Orca answered too late for the toolkit (Orca 43), a quarter of
# them for F10, which never waited for Orca. Five tries while a news is made
# failed five times out of five before the keys were taken from the window;
# a hundred are for a hand run (KT_MENU_TAPS=100).
menu_keys_by_ear() {
  start_all
  local taps=${KT_MENU_TAPS:-5} key when try keys=(alt F10)
  for key in "${keys[@]}"; do
    for when in after while; do
      for ((try = 1; try <= taps; try++)); do
        tap_menus "$key" "$when" "$try"
      done
    done
    taps=$(((taps + 3) / 4))
  done
  quiet_game
}

# heard_last TEXT: the last step heard TEXT last, so that nothing cut it
# short (Orca 43 to 48 stop speaking at each focus change and each news).
heard_last() {
  [[ "$(tail -n 1 <<<"$heard")" == *"$1"* ]] ||
    fail "Orca said something after \"$1\": $(tr '\n' '|' <<<"$heard")"
}

# checked WHAT ITEM KEY...: KEY reaches the menu item ITEM, said checked.
# unchecked WHAT ITEM KEY...: said without a check ("не отмечено" from Orca
# 48 on, nothing from Orca 43).
checked() {
  step "$1" "$2 отмечено" "${@:3}"
}
unchecked() {
  step "$1" "$2" "${@:3}"
  never_said "$2 отмечено"
}

# An option menu is read with its current choice: the chosen item, greyed,
# is reached and said checked, the other one not; Return on the chosen one
# does nothing, and choosing the other says its news last. The format is
# chosen with the knight moved on, so that the new game takes the square the
# focus was on out of the offers.
option_menus_by_ear() {
  start_all
  step "knight offers" "Можно на 3 2, 2 3." space
  step "Tab to the offer" "3 2 можно пойти" Tab
  step "move 2" "Ход 2 на 3 2." space
  open_menus
  step "Опции" "Доска" Down
  step "Доска" "Фотмат" Right
  checked "the format chosen" "Вариант 1" Right
  unchecked "the other format" "Вариант 2" Down
  checked "back to the chosen one" "Вариант 1" Up
  unchecked "Return on it, then Down" "Вариант 2" Return Down
  never_said "Новая игра"
  step "format 2 chosen" "Фотмат: Вариант 2. Новая игра." Return
  heard_last "Фотмат: Вариант 2."
  never_said "Сброс"
  once "Новая игра."

  open_menus
  step "Опции" "Доска" Down
  step "Доска" "Фотмат" Right
  unchecked "format 1, not chosen now" "Вариант 1" Right
  checked "format 2, chosen" "Вариант 2" Down
  unchecked "Return on it, then Up" "Вариант 1" Return Up
  never_said "Новая игра"
  step "the knight's menu" "Конь" Left Left Down
  checked "the knight chosen" "Вариант 1" Right
  unchecked "the other knight" "Вариант 2" Down
  step "knight 2 chosen" "Конь: Вариант 2." Return
  heard_last "Конь: Вариант 2."
  quiet_game
}

"$case_name"
