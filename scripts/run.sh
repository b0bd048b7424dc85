#!/bin/bash
# Builds KeloSetup.exe and starts it under Wine in a throwaway prefix
# (build/run/), on your display when there is one, otherwise on a virtual
# display of its own, leaving a screenshot in build/run/screenshot.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/install-deps.sh"
. "$here/common.sh"
need_32bit_wine || exit 1
configure_and_build windows KeloSetup          # the shipped 32-bit program
exe="$root/build/windows/bin/KeloSetup.exe"
echo "built: $exe"

own_display=
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then own_display=$DISPLAY; fi
rig_init "$root/build/run"
[ -n "$own_display" ] || unset DISPLAY
rig_up
[ -n "$own_display" ] && export DISPLAY=$own_display
prefix=$(rig_new_prefix run)
echo "prefix: $prefix   display: $DISPLAY"

WINEPREFIX=$prefix "$KELO_WINE" "$exe" &
pid=$!
if [ -n "$own_display" ]; then
  wait $pid || true
else
  sleep 6
  import -display "$DISPLAY" -window root "$root/build/run/screenshot.png"
  echo "screenshot: $root/build/run/screenshot.png"
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  wait $pid 2>/dev/null || true
fi
rig_down
