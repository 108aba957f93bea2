#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then runs the demo rule check
# ("demo", the default) or every test ("test"), or stops after the build ("build").
set -euo pipefail
mode=${1:-demo}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VX_BUILD_DIR:-$root/build}

packages=(cmake ninja-build g++ pkg-config qtbase5-dev libqt5sql5-sqlite libqt5sql5-odbc
          unixodbc-dev tdsodbc libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev sqlite3 python3 python3-ezdxf binutils
          qttranslations5-l10n xvfb nodejs
          libqt5sql5-psql libpq-dev postgresql)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's nodejs comes without npm; other builds of it bring their own
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The DWG converter's packages, as pinned in its package-lock.json
npm ci --prefix "$root/platform/oda/dwg" --no-audit --no-fund --loglevel=error

bench=OFF
[ "$mode" = bench ] && bench=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BUILD_BENCH=$bench >/dev/null
cmake --build "$build" -j"$(nproc)"

case $mode in
  test) ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 ;;
  demo) VX_BUILD_DIR=$build "$root/tools/run-demo.sh" ;;
  bench) echo "benchmarks built in $build/bench" ;;
  build) ;;
  *) echo "usage: $0 [demo|test|bench|build]" >&2; exit 2 ;;
esac
