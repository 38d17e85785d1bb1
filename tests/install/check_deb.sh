#!/usr/bin/env bash
# Builds the Debian package with cpack into a fresh folder and checks its
# control fields, its computed dependencies and its contents, then runs
# lintian on it.
# Usage: check_deb.sh BUILD_DIR OUT_DIR APP_ID VERSION
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/expected_files.sh"
build=$1 out=$2 app_id=$3 version=$4
rm -rf "$out"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake"

debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $out: ${debs[*]}"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "knights-tour_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"
[ "$(field Package)" = knights-tour ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

# entries FIELD: the entries of a relation field, one a line.
entries() { field "$1" | tr ',' '\n' | sed 's/^ *//; s/ *$//'; }
depends=$(entries Depends)
echo "Depends: $(field Depends)"
# Versioned entries come from dpkg-shlibdeps reading the linked libraries;
# the unversioned ones are what the program loads at run time.
for computed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  awk -v name="$computed" 'index($0, name " (>= ") == 1 { found = 1 } END { exit !found }' \
    <<<"$depends" \
    || fail "Depends lacks a computed $computed"
done
for listed in qt6-qpa-plugins qt6-wayland fonts-dejavu-core; do
  grep -qxF "$listed" <<<"$depends" || fail "Depends lacks $listed"
done
entries Recommends | grep -qxF fonts-liberation2 || fail "Recommends lacks fonts-liberation2"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
while read -r path; do
  grep -qxF "./usr/$path" <<<"$contents" || fail "the package lacks /usr/$path"
done < <(expected_files "$app_id" games)
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"
if grep -q '^\./usr/local/' <<<"$contents"; then fail "the package installs into /usr/local"; fi
if grep -q '^\./usr/bin/' <<<"$contents"; then fail "the package installs into /usr/bin, not /usr/games"; fi

# Debian's own check of a package: errors and warnings fail, the informational
# tags are shown.
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"
echo "$(basename "$deb") is complete"
