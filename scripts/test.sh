#!/bin/bash
# Runs every test: the host tests, the fuzz targets over their corpora (a
# regression run of seconds; scripts/fuzz.sh runs a campaign), the
# Windows-side tests and the end-to-end scenarios under Wine, and the checks
# of the shipped 32-bit KeloSetup.exe.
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

run_ctest host
run_ctest fuzz
run_ctest "$wine_preset"
if [ "$wine_preset" != windows ]; then
  # The shipped build: its static checks (Wine cannot run it here).
  run_ctest windows -LE wine
fi
exit $status
