#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, then runs the demo rule check
# ("demo", the default) or every test ("test"), or stops after the build ("build");
# "sanitize" runs every test again in a build of its own (build-asan/) with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
mode=${1:-demo}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VX_BUILD_DIR:-$root/build}
# One compiler run per few sources of a library: about a third of the processor time of one per source
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON)
if [ "$mode" = sanitize ]; then
  build=${VX_SANITIZE_BUILD_DIR:-$root/build-asan}
  # -O1 and line tables only keep the instrumented build and its tests quick; any finding ends the test.
  # Assertions stay on (no NDEBUG): this pass also checks the rules the code asserts.
  sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
  configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
             "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -fno-omit-frame-pointer $sanitizers"
             "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -fno-omit-frame-pointer $sanitizers"
             "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitizers"
             "-DCMAKE_MODULE_LINKER_FLAGS=$sanitizers")
  # the build runs the tests too, to list them
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:suppressions=$root/tools/sanitizers/asan.supp
  export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:suppressions=$root/tools/sanitizers/ubsan.supp
fi

packages=(cmake ninja-build g++ pkg-config qtbase5-dev libqt5sql5-sqlite libqt5sql5-odbc
          unixodbc-dev tdsodbc libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsqlite3-dev sqlite3 python3 python3-ezdxf binutils librsvg2-bin python3-matplotlib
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
cmake -S "$root" -B "$build" -G Ninja "${configure[@]}" -DVX_BUILD_BENCH=$bench >/dev/null
cmake --build "$build" -j"$(nproc)"

case $mode in
  test|sanitize) ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 ;;
  demo) VX_BUILD_DIR=$build "$root/tools/run-demo.sh" ;;
  bench) echo "benchmarks built in $build/bench" ;;
  build) ;;
  *) echo "usage: $0 [demo|test|sanitize|bench|build]" >&2; exit 2 ;;
esac
