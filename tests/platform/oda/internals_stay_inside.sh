#!/bin/bash
# Fails when an object of the module (src/) or of vxhost (app/) was compiled against a
# header of the drawing database's internals (platform/oda/internal/). Reads the
# headers each object was compiled against from Ninja's record of the last build.
# Run: internals_stay_inside.sh <ninja> <build folder>
set -euo pipefail
ninja=$1 build=$2
"$ninja" -C "$build" -t deps | awk '
  /^[^ \t]/ { object = $1; sub(/:$/, "", object); next }
  /platform\/oda\/internal\// {
    if (object ~ /^(src|app)\//) { print object " was compiled against " $1; outside = 1 }
    else if (object ~ /^platform\/oda\//) inside = 1
  }
  END {
    if (!inside) { print "no object of platform/oda is recorded as compiled against its internal headers: the record is not what this check expects"; exit 1 }
    exit outside
  }'
