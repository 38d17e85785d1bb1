#!/usr/bin/env bash
# Checks the documents a staged installation carries: the manual page and
# changelog are compressed reproducibly, the changelog names this build's
# version, the manual page renders without a warning, and the copyright file
# holds the licence text of LICENSE word for word. Where the packager installs
# the copyright file and changelog itself, the source's copyright file is read.
# Usage: check_docs.sh STAGE_DIR SOURCE_DIR VERSION with-documents|without-documents
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/expected_files.sh"
stage=$1 source_dir=$2 version=$3 documents=$4
doc="$stage/share/doc/knights-tour"
manual="$stage/share/man/man6/knights-tour.6.gz"
compressed=("$manual")
copyright=$source_dir/debian/copyright
if [ "$documents" = with-documents ]; then
  compressed+=("$doc/changelog.gz")
  copyright=$doc/copyright
  # The top entry of the changelog is the release the package is built as.
  top=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
  [ "$top" = "$version" ] || fail "the changelog's top version is $top, the project's $version"
fi

# Compressed without the file's name and time (gzip -n), so every build gives
# the same bytes: the header's flag byte has no name bit, its time is zero.
for gz in "${compressed[@]}"; do
  read -r id1 id2 method flags t1 t2 t3 t4 < <(od -An -tu1 -N8 "$gz")
  [ "$id1 $id2 $method" = "31 139 8" ] || fail "$gz is not gzip data"
  (( (flags & 8) == 0 )) && [ "$t1$t2$t3$t4" = 0000 ] \
    || fail "$gz keeps its file name or time stamp"
done

# Both the reader a user runs and the typesetter alone, with every warning on.
# As a reader's UTF-8 terminal shows it: in the bare C locale man typesets for
# ASCII, which has no Cyrillic letters for the menu names.
report=$(LC_ALL=C.UTF-8 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$report" ] || fail "man --warnings: $report"
report=$(zcat "$manual" | groff -man -Tutf8 -ww -z 2>&1)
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
