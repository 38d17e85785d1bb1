#!/usr/bin/env bash
# Installs the built project into a fresh staging prefix.
# Usage: stage_install.sh BUILD_DIR STAGE_DIR
set -euo pipefail
build=$1 stage=$2
rm -rf "$stage"
cmake --install "$build" --prefix "$stage"
