#!/usr/bin/env bash
# The register of workarounds (docs/workarounds.md) against the sources: every
# file whose text names a version of Qt, Orca or a desktop (KWin, GNOME,
# Plasma) is named in it, so that a maintainer taking a new release or
# dropping an old one finds every place that depends on one; and every file it
# names is there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
register=docs/workarounds.md
folders=(ui desktop game engine options tests tools bench assets packaging cmake debian .ci)
failures=0

[ -f "$register" ] || { echo "FAIL: there is no $register"; exit 1; }

while read -r file; do
  if ! grep -qF "\`$file\`" "$register"; then
    echo "FAIL: $file names a version of Qt, Orca or a desktop, and $register does not name it"
    failures=$((failures + 1))
  fi
done < <(grep -rlE --exclude='*.md' '(Qt|Orca|KWin|GNOME|Plasma) \(?[0-9]+|before 6\.[0-9]+' "${folders[@]}" CMakeLists.txt | sort)

folder_pattern=$(IFS='|'; echo "${folders[*]}")
while read -r file; do
  if [ ! -e "$file" ]; then
    echo "FAIL: $register names $file, which is not there"
    failures=$((failures + 1))
  fi
done < <(grep -oE "\`(${folder_pattern//./\\.})/[^\` ]+\`" "$register" | tr -d '`' | sort -u)

[ "$failures" -eq 0 ] || exit 1
echo "every file that names a version of Qt, Orca or a desktop is in $register, and every file it names is there"
