#!/bin/bash
# Benchmark of file installation under Wine (not a test; prints figures):
#   tests/bench/install_bench.sh [BUILD_DIR]      default build/windows64
# Installs the whole payload list into an empty folder and again over it in
# a fresh prefix of the build's rig, next to a plain CopyFileA of the same
# files, and prints the times and the peak private memory.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build/windows64}" && pwd)
. "$source_dir/tests/rig/rig.sh"
rig_init "$build/rig"
rig_up || exit 1
WINEPREFIX=$(rig_new_prefix install_bench) || exit 1
export WINEPREFIX
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
payload="Z:$(printf '%s' "$build/payload" | tr / '\\')"
"$KELO_WINE" "$build/bin/install_bench.exe" 'C:\bench' "$payload" </dev/null 2>&1 | tr -d '\r'
