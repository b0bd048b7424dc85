#!/bin/bash
# Benchmark of a payload ten times larger under Wine (not a test; prints
# figures): about 290 files and 260 MB, made from the build's payload when
# this runs, installed by the installer's file-list installer.
#   tests/bench/large_payload_bench.sh [BUILD_DIR]     default build/windows (the shipped 32-bit build)
# Exit code 1 when the peak private memory leaves the 12 MiB goal or grows
# with the number of files, when handles leak, or when a box was shown.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build/windows}" && pwd)
nice cmake --build "$build" -j2 --target large_payload_bench | grep -E 'large payload|error' || true
[ -x "$build/bin/large_payload_bench.exe" ] || exit 1
. "$source_dir/tests/rig/rig.sh"
rig_init "$build/rig"
rig_up || exit 1
WINEPREFIX=$(rig_new_prefix large_payload_bench) || exit 1
export WINEPREFIX
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
echo "program: $(du -h "$build/bin/large_payload_bench.exe" | cut -f1) carrying $(grep -c DISCARDABLE "$build/bench/large_payload/payload.rc") files"
"$KELO_WINE" "$build/bin/large_payload_bench.exe" 'C:\bench' 10 </dev/null 2>&1 | tr -d '\r'
