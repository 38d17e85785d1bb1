#!/usr/bin/env bash
# Runs the freedesktop validators on the staged launcher and AppStream file and
# checks that the AppStream release is this build's version.
# Usage: check_metadata.sh STAGE_DIR APP_ID VERSION
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/expected_files.sh"
stage=$1 app_id=$2 version=$3
desktop="$stage/share/applications/$app_id.desktop"
metainfo="$stage/share/metainfo/$app_id.metainfo.xml"

# desktop-file-validate exits 0 on warnings and hints; any message counts here.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# Warnings and errors make appstreamcli fail; the tree check also finds the
# launcher the AppStream file names.
appstreamcli validate --no-net --pedantic "$metainfo"
appstreamcli validate-tree --no-net --pedantic "$stage"

grep -q "<id>$app_id</id>" "$metainfo" || fail "the AppStream id is not $app_id"
grep -q "<release version=\"$version\"" "$metainfo" \
  || fail "the AppStream file has no release $version"
echo "launcher and AppStream file are valid"
