#!/usr/bin/env bash
# Checks a staged installation: every file where the desktop looks for it, the
# icons at their stated sizes, and the launcher naming the installed command
# and icon.
# Usage: check_layout.sh STAGE_DIR APP_ID BINDIR with-documents|without-documents BUILT_GAME
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/expected_files.sh"
stage=$1 app_id=$2 bindir=$3 documents=$4 built_game=$5

while read -r path; do
  [ -f "$stage/$path" ] || fail "$path is not installed"
done < <(expected_files "$app_id" "$bindir" "$documents")
[ -x "$stage/$bindir/knights-tour" ] || fail "$bindir/knights-tour is not executable"

# The game takes its libraries from where the system keeps them: a search path
# of its own would be looked through at every start, and an empty entry in it
# means the directory the player starts the game from.
for program in "$stage/$bindir/knights-tour" "$built_game"; do
  dynamic=$(readelf -d "$program") || fail "readelf cannot read $program"
  if search_path=$(grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic"); then
    fail "$program has a library search path: $search_path"
  fi
done

for size in "${icon_sizes[@]}"; do
  icon="$stage/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," \
    || fail "${size}x${size} icon is $(file -b "$icon")"
done

desktop="$stage/share/applications/$app_id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -n "$exec_line" ] || fail "the launcher has no Exec line"
command=${exec_line%% *}
[ -x "$stage/$bindir/$command" ] || fail "the launcher runs '$command', not an installed command"
[ -f "$stage/share/icons/hicolor/48x48/apps/$icon_name.png" ] \
  || fail "the launcher's icon '$icon_name' is not in the hicolor theme"
# An icon theme looks a name with dashes up by its parts as well ("knights"
# for "knights-tour"), and may find another program's icon that way.
[ "$icon_name" = "$app_id" ] || fail "the launcher's icon is '$icon_name', not the application's id"
echo "installed layout is complete"
