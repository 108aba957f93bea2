#!/usr/bin/env bash
# Runs the demo project's rule check through vxhost. The module rewrites its
# settings file, so it works on a scratch copy of the built demo settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${VX_BUILD_DIR:-$root/build}/bin
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$bin/settings/." "$scratch/"
export PROGRAMDATA=$scratch
cd "$bin"
./vxhost -l demo/demo.lsp -e '(vxBuild)' "$@" demo/demo.dxf
