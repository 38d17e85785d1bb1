#!/usr/bin/env bash
# The fresh-root check's sources, read from sample apt sources files as a
# machine's apt would have them: each case's files, the sources mmdebstrap is
# given for the release, and what it says on the way.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/mirror.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# sources CASE FILE: the file's text from stdin, under the case's directory.
sources() {
  mkdir -p "$work/$1"
  cat >"$work/$1/$2"
}

# expect CASE RELEASE STATUS STDERR_PATTERN: the expected sources from stdin;
# STDERR_PATTERN is an extended regex the messages must match ("" for none).
expect() {
  local name=$1 release=$2 status=$3 pattern=$4 wanted got err code=0
  wanted=$(cat)
  local files=()
  mapfile -t files < <(find "$work/$name" -type f | LC_ALL=C sort)
  got=$(mmdebstrap_sources "$release" "${files[@]}" 2>"$work/$name.err") || code=$?
  err=$(cat "$work/$name.err")
  if [ "$got" != "$wanted" ] || [ "$code" != "$status" ] ||
    { [ -z "$pattern" ] && [ -n "$err" ]; } ||
    { [ -n "$pattern" ] && ! grep -Eq "$pattern" <<<"$err"; }; then
    printf 'FAIL %s: status %s (wanted %s)\n--- got\n%s\n--- wanted\n%s\n--- messages\n%s\n' \
      "$name" "$code" "$status" "$got" "$wanted" "$err"
    failures=$((failures + 1))
  else
    echo "ok $name $release"
  fi
}

# One-line format: comments, options in brackets (with spaces), source
# entries and a third-party archive before the Debian ones.
sources one_line sources.list <<'EOF'
# deb http://commented.example/debian bookworm main
deb-src http://src.example/debian bookworm main
deb [arch=amd64] https://containers.example/linux/debian bookworm stable
deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://ftp.de.debian.example/debian/ bookworm main contrib non-free-firmware
deb http://ftp.de.debian.example/debian/ bookworm-updates main
deb http://security.example/debian-security bookworm-security main   # security
EOF
expect one_line trixie 0 "" <<'EOF'
deb http://ftp.de.debian.example/debian trixie main
deb http://ftp.de.debian.example/debian trixie-updates main
deb http://security.example/debian-security trixie-security main
EOF

# deb822: several URIs and suites in a stanza (the first URI is taken), field
# names in any case, a disabled stanza and a source-only one skipped, a
# signing key carried inline over continuation lines.
sources deb822 debian.sources <<'EOF'
Types: deb-src
URIs: http://src-only.example/debian
Suites: trixie
Components: main

# the old mirror
Types: deb
URIs: http://old.example/debian
Suites: trixie
Components: main
Enabled: no

types: deb deb-src
uris: http://mirror.example/debian http://fallback.example/debian
suites: trixie trixie-updates trixie-backports
components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://mirror.example/debian-security/
Suites: trixie-security
Components: main
EOF
expect deb822 bookworm 0 "" <<'EOF'
deb http://mirror.example/debian bookworm main
deb http://mirror.example/debian bookworm-updates main
deb http://mirror.example/debian-security bookworm-security main
EOF

# A local mirror under a path, its URI on a continuation line, and no
# security archive at all: the security suite is left out, and said so.
sources mirror_path local.sources <<'EOF'
Types: deb
URIs:
 http://apt.lan:3142/pub/mirrors/debian/
Suites: stable stable-updates
Components: main
EOF
expect mirror_path bookworm 0 "no Debian security archive.*without bookworm-security" <<'EOF'
deb http://apt.lan:3142/pub/mirrors/debian bookworm main
deb http://apt.lan:3142/pub/mirrors/debian bookworm-updates main
EOF

# Both formats on one machine, as the list and the parts directory: the
# first Debian archive apt reads wins; the old security suite's name counts.
sources both_formats a.list <<'EOF'
deb http://first.example/debian bullseye main
deb http://first.example/debian-security bullseye/updates main
EOF
sources both_formats b.sources <<'EOF'
Types: deb
URIs: http://second.example/debian
Suites: bookworm bookworm-security
Components: main
EOF
expect both_formats trixie 0 "" <<'EOF'
deb http://first.example/debian trixie main
deb http://first.example/debian trixie-updates main
deb http://first.example/debian-security trixie-security main
EOF

# Debian's cloud images: the URIs name mirror lists, whose first mirror is
# taken (comments and a trailing slash aside).
mkdir -p "$work/lists"
printf '# the mirror nearest\nhttp://cloud.example/debian/\tpriority:1\nhttp://deb.example/debian\n' \
  >"$work/lists/debian.list"
printf 'http://cloud.example/debian-security\n' >"$work/lists/debian-security.list"
sources cloud_image debian.sources <<EOF
Types: deb
URIs: mirror+file://$work/lists/debian.list
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: mirror+file:$work/lists/debian-security.list
Suites: bookworm-security
Components: main
EOF
expect cloud_image trixie 0 "" <<'EOF'
deb http://cloud.example/debian trixie main
deb http://cloud.example/debian trixie-updates main
deb http://cloud.example/debian-security trixie-security main
EOF

# Debian testing from a stable machine's sources: its own updates and
# security suites, the suite named as given.
expect one_line forky 0 "" <<'EOF'
deb http://ftp.de.debian.example/debian forky main
deb http://ftp.de.debian.example/debian forky-updates main
deb http://security.example/debian-security forky-security main
EOF
expect deb822 testing 0 "" <<'EOF'
deb http://mirror.example/debian testing main
deb http://mirror.example/debian testing-updates main
deb http://mirror.example/debian-security testing-security main
EOF

# Only third-party and Ubuntu archives, or no file at all: no Debian archive,
# a clear failure and no sources.
sources none third-party.list <<'EOF'
deb https://cloud-tools.example/apt cloud-sdk-bookworm main
deb [arch=amd64] https://containers.example/linux/debian bookworm stable
deb http://ubuntu-mirror.example/ubuntu jammy main universe
EOF
sources none nodesource.sources <<'EOF'
Types: deb
URIs: https://node.example/node_20.x
Suites: nodistro
Components: main
EOF
expect none trixie 1 "name no Debian archive" </dev/null
mkdir -p "$work/no_files"
expect no_files trixie 1 "name no Debian archive" </dev/null

# same CASE GOT WANTED: the case passes when the two are the same text.
same() {
  if [ "$2" = "$3" ]; then
    echo "ok $1"
  else
    printf 'FAIL %s\n--- got\n%s\n--- wanted\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
# The proxy settings in apt's configuration, as `apt-config dump` prints
# them, become mmdebstrap options; nothing else of the configuration does.
proxy_case() {
  same "$1" "$(apt_proxy_options)" "$2"
}
proxy_case proxy_dump '--aptopt=Acquire::http::Proxy "http://proxy.lan:3128/";
--aptopt=Acquire::https::Proxy "http://user:secret@proxy.lan:3128/";
--aptopt=Acquire::http::Proxy::mirror.lan "DIRECT";' <<'EOF'
APT "";
APT::Architecture "amd64";
Acquire::http::Proxy "http://proxy.lan:3128/";
Acquire::http::Timeout "30";
Acquire::https::Proxy "http://user:secret@proxy.lan:3128/";
Acquire::http::Proxy::mirror.lan "DIRECT";
Acquire::http::Proxy-Auto-Detect "/usr/bin/auto-apt-proxy";
EOF
proxy_case no_proxy "" <<'EOF'
APT::Architecture "amd64";
Acquire::Retries "3";
EOF

# apt itself reading a configuration file prints it in that form.
printf 'Acquire::http::Proxy "http://cache.lan:3142";\n' >"$work/apt.conf"
APT_CONFIG=$work/apt.conf apt-config dump | grep '^Acquire::http::Proxy ' |
  proxy_case apt_config_dump '--aptopt=Acquire::http::Proxy "http://cache.lan:3142";'

# The Release files' date is left unchecked for testing and unstable alone.
date_case() {
  same "dates_$1" "$(archive_date_options "$1")" "$2"
}
for release in forky testing sid unstable; do
  date_case "$release" '--aptopt=Acquire::Check-Valid-Until "false"'
done
for release in trixie bookworm stable; do
  date_case "$release" ""
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
