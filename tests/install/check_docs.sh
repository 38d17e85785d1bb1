#!/usr/bin/env bash
# Checks the documents of the source and of a staged installation: the
# changelog's top entry is the project's version, the manual page renders
# without a warning, and the copyright file holds the licence text of LICENSE
# word for word. An install that carries its documents carries LICENSE and the
# changelog as they are.
# Usage: check_docs.sh STAGE_DIR SOURCE_DIR VERSION with-documents|without-documents
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/expected_files.sh"
stage=$1 source_dir=$2 version=$3 documents=$4
doc="$stage/share/doc/knights-tour"
manual="$stage/share/man/man6/knights-tour.6"
copyright=$source_dir/debian/copyright

# The release is named in CMakeLists.txt; the package is built as the top
# entry of debian/changelog, which must follow it.
top=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "$top" = "$version" ] || fail "debian/changelog's top version is $top, the project's $version"
if [ "$documents" = with-documents ]; then
  cmp -s "$doc/changelog" "$source_dir/debian/changelog" || fail "the installed changelog differs"
  cmp -s "$doc/LICENSE" "$source_dir/LICENSE" || fail "the installed licence differs"
fi
cmp -s "$manual" "$source_dir/packaging/knights-tour.6" || fail "the installed manual page differs"

# Both the reader a user runs and the typesetter alone, with every warning on.
# As a reader's UTF-8 terminal shows it: in the bare C locale man typesets for
# ASCII, which has no Cyrillic letters for the menu names.
report=$(LC_ALL=C.UTF-8 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$report" ] || fail "man --warnings: $report"
report=$(groff -man -Tutf8 -ww -z "$manual" 2>&1)
[ -z "$report" ] || fail "groff -ww: $report"

# The copyright file quotes the MIT licence in its own layout: an indented
# paragraph with "." for blank lines.
quoted=$(awk 'prev == "" && /^License: Expat$/ { inside = 1 }
              { prev = $0 }
              /^License: Expat$/ { next }
              inside && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
              inside { exit }' "$copyright")
licence=$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE")
[ -n "$licence" ] && [ "$quoted" = "$licence" ] \
  || fail "the Expat text of the copyright file differs from LICENSE"
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$copyright" \
  || fail "the copyright file does not name whom LICENSE names"
echo "changelog, manual page and copyright file are in order"
