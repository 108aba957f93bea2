#!/usr/bin/env bash
# Runs the demo project's rule check through "vxhost check". The module rewrites
# its settings file, so it works on a scratch copy of the built demo settings.
# Extra arguments go to vxhost check (--format json, --exit-code-violations, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${VX_BUILD_DIR:-$root/build}/bin
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$bin/settings/." "$scratch/"
export PROGRAMDATA=$scratch
cd "$bin"
./vxhost check -l demo/demo.lsp "$@" demo/demo.dxf
