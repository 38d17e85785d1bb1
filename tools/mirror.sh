# shellcheck shell=bash
# The Debian mirror and proxy this machine's apt uses, so that a root made
# here fetches its packages the way the machine does (a local mirror, a
# caching proxy). Sourced, not run.

# apt_source_files: the sources files apt reads, in its order: the one-line
# list and every *.list and *.sources in the parts directory.
apt_source_files() {
  local list parts
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  [ -f "${list:-}" ] && printf '%s\n' "$list"
  if [ -d "${parts:-}" ]; then
    find "$parts" -maxdepth 1 -type f \( -name '*.list' -o -name '*.sources' \) | LC_ALL=C sort
  fi
  return 0
}

# debian_mirrors FILE...: reads sources files, one-line ("deb [opts] URI SUITE
# COMPONENT...") or deb822 (*.sources), and prints at most two lines:
#   main URI       the first Debian archive (a suite such as bookworm or
#                  trixie-updates, with the main component)
#   security URI   the first Debian security archive (trixie-security,
#                  buster/updates)
# URIs come without their trailing slash; a mirror list (mirror+file:, as
# Debian's cloud images have it) gives its first mirror. Source-only and
# disabled entries count for nothing, nor does a third-party archive named
# after a release (its components are not Debian's main).
debian_mirrors() {
  [ $# -gt 0 ] || return 0
  local kind uri list
  while read -r kind uri; do
    if [[ $uri == mirror+file:* ]]; then
      list=${uri#mirror+file:}
      while [[ $list == //* ]]; do list=${list#/}; done
      uri=$(sed 's/#.*//' "$list" 2>/dev/null | awk 'NF { sub(/\/+$/, "", $1); print $1; exit }')
      [ -n "$uri" ] || continue
    fi
    printf '%s %s\n' "$kind" "$uri"
  done < <(debian_archives "$@")
}

# debian_archives FILE...: as debian_mirrors, the URIs as the files give them.
debian_archives() {
  awk '
    function reset() { delete field; key = "" }
    function trim(x) { gsub(/^[ \t]+|[ \t]+$/, "", x); return x }
    function consider(types, uris, suites, components,   t, u, s, nt, nu, ns, i, kind) {
      nt = split(trim(types), t, /[ \t]+/)
      for (i = 1; i <= nt && t[i] != "deb"; i++) {}
      if (i > nt) return
      if (!(" " components " " ~ /[ \t]main[ \t]/)) return
      nu = split(trim(uris), u, /[ \t]+/)
      ns = split(trim(suites), s, /[ \t]+/)
      for (i = 1; i <= ns; i++) {
        if (s[i] !~ release) continue
        kind = s[i] ~ /(-security|\/updates)$/ ? "security" : "main"
        if (kind in found || nu == 0) continue
        found[kind] = u[1]
        sub(/\/+$/, "", found[kind])
      }
    }
    function stanza() {
      if (tolower(field["enabled"]) != "no")
        consider(field["types"], field["uris"], field["suites"], field["components"])
      reset()
    }
    BEGIN {
      release = "^(buster|bullseye|bookworm|trixie|forky|duke|sid|" \
                "oldoldstable|oldstable|stable|testing|unstable)" \
                "(-updates|-proposed-updates|-backports|-security|/updates)?$"
    }
    FNR == 1 { if (deb822) stanza(); deb822 = FILENAME ~ /\.sources$/ }
    deb822 {
      if ($0 ~ /^#/) next
      if ($0 ~ /^[ \t]*$/) { stanza(); next }
      if ($0 ~ /^[ \t]/) {                     # a continued value
        if (key != "") field[key] = field[key] " " $0
        next
      }
      key = tolower($0); sub(/:.*/, "", key)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value)
      field[key] = value
      next
    }
    {
      line = $0
      sub(/#.*/, "", line)
      gsub(/\[[^]]*\]/, " ", line)
      n = split(line, w, /[ \t]+/)
      j = w[1] == "" ? 2 : 1
      if (n - j + 1 < 4) next
      components = ""
      for (k = j + 3; k <= n; k++) components = components " " w[k]
      consider(w[j], w[j + 1], w[j + 2], components)
    }
    END {
      if (deb822) stanza()
      if ("main" in found) print "main", found["main"]
      if ("security" in found) print "security", found["security"]
    }
  ' "$@"
}

# apt_proxy_options: reads `apt-config dump` and prints an mmdebstrap option
# for each proxy setting in it (Acquire::http::Proxy, per host too).
apt_proxy_options() {
  grep -E '^Acquire::(http|https|ftp)::Proxy(::[^ ]+)? ' | sed 's/^/--aptopt=/' || true
}

# mmdebstrap_sources RELEASE FILE...: the sources a fresh RELEASE root is made
# from, one a line, as mmdebstrap takes them: RELEASE and RELEASE-updates from
# the machine's Debian archive, RELEASE-security from its security archive.
# Fails when the files name no Debian archive; without a security archive the
# root is made without it, and says so.
mmdebstrap_sources() {
  local release=$1 kind uri main='' security=''
  shift
  while read -r kind uri; do
    case $kind in
      main) main=$uri ;;
      security) security=$uri ;;
    esac
  done < <(debian_mirrors "$@")
  if [ -z "$main" ]; then
    echo "The apt sources of this machine name no Debian archive (read: ${*:-no sources file})." >&2
    echo "A fresh root is made from the Debian mirror apt uses here; add one to the sources." >&2
    return 1
  fi
  echo "deb $main $release main"
  echo "deb $main $release-updates main"
  if [ -n "$security" ]; then
    echo "deb $security $release-security main"
  else
    echo "The apt sources of this machine name no Debian security archive: the root is made without $release-security." >&2
  fi
}

# archive_date_options RELEASE: the mmdebstrap options a root of RELEASE needs
# to read the archive, one a line; they also stay in the root's apt
# configuration. The Debian archive this machine reads is a snapshot: the
# Release files of testing and unstable, which Debian's own mirrors renew
# every few hours, are past the Valid-Until date they carry, and apt refuses
# them. For those suites alone apt is told not to check that date; the stable
# releases' files are still in date and keep the check.
archive_date_options() {
  case $1 in
    forky | testing | sid | unstable) echo '--aptopt=Acquire::Check-Valid-Until "false"' ;;
  esac
  return 0
}
