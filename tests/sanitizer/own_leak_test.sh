#!/usr/bin/env bash
# The leak checker, with the suppressions and the settings of the game's
# tests, reports a leak of the game's own, and nothing else: offscreen, and
# on a headless Weston, where the toolkit's Wayland hardware integration
# loads the GPU driver, which keeps blocks of its own.
#
# Usage: own_leak_test.sh offscreen|wayland OWN_LEAK
set -euo pipefail
platform=$1
own_leak=$2
source "$(dirname "${BASH_SOURCE[0]}")/../app/lib.sh"

case $platform in
  offscreen) export QT_QPA_PLATFORM=offscreen ;;
  wayland) start_weston ;;
  *) fail "no such platform: $platform" ;;
esac

status=0
env "$mark" "$own_leak" >"$work/leak.log" 2>&1 || status=$?
report() { cat "$work/leak.log"; }
[ "$status" -ne 0 ] || fail "the leak ended with status 0: $(report)"
grep -q 'LeakSanitizer: detected memory leaks' "$work/leak.log" ||
  fail "no leak reported: $(report)"
# Each block reported, directly lost or held by one that is, was allocated
# under the function that leaks the tour.
foreign=$(awk '
  /^(Direct|Indirect) leak/ { if (block != "" && block !~ /leakOneTour/) print block; block = $0; next }
  block != "" { block = block "\n" $0 }
  END { if (block != "" && block !~ /leakOneTour/) print block }
' "$work/leak.log")
[ -z "$foreign" ] || fail "a leak not of the game's own is reported: $foreign"
grep -q 'leakOneTour' "$work/leak.log" || fail "the leak of a tour is not named: $(report)"
echo "only the tour's leak is reported on $platform, with status $status"
