#!/bin/bash
# Runs every test: the host tests, the fuzz targets over their corpora (a
# regression run of seconds; scripts/fuzz.sh runs a campaign), then the
# Windows-side tests, the end-to-end scenarios and the static checks, all on
# the shipped 32-bit build.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/install-deps.sh" || exit 1
. "$here/common.sh"
cd "$root"

status=0
run_ctest() {  # PRESET [ctest args...]
  local preset=$1; shift
  echo "=== $preset ==="
  configure_and_build "$preset" || { status=1; return; }
  ctest --preset "$preset" "$@" || status=1
}

need_32bit_wine || exit 1
run_ctest host
run_ctest fuzz
run_ctest windows
exit $status
