#!/bin/bash
# Benchmark of file installation under Wine (not a test; prints figures):
#   tests/bench/install_bench.sh [RUNS] [BUILD_DIR...]
# RUNS (default 5) runs of tests/programs/install_bench.cpp per build, each
# a fresh process in a fresh prefix of the build's rig, by default on the
# shipped i686 build (build/windows, under the emulator where that is how
# 32-bit Wine runs here) and on x64 (build/windows64), whichever are built.
# Prints one table: the median of every figure per build, ratios taken
# within each run (the machines are shared and noisy), and the stub size.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
shift || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("$source_dir/build/windows" "$source_dir/build/windows64")
. "$source_dir/tests/rig/rig.sh"

results=$(mktemp -d)
prefix=
# The rigs whose display this benchmark started are brought down at its
# end (their Xvfb and servers); a rig that was up before stays up for
# whoever brought it up.
started_rigs=()
cleanup() {
  local rig
  [ -n "$prefix" ] && { WINEPREFIX=$prefix wineserver -k 2>/dev/null; rm -rf "$prefix"; }
  for rig in "${started_rigs[@]}"; do (rig_init "$rig" && rig_down); done
  rm -rf "$results"
}
trap cleanup EXIT

names=()
for build in "${builds[@]}"; do
  [ -x "$build/bin/install_bench.exe" ] || { echo "skipped (not built): $build"; continue; }
  build=$(cd "$build" && pwd)
  (rig_init "$build/rig"
   [ "$(i686-w64-mingw32-objdump -f "$build/bin/install_bench.exe" 2>/dev/null | grep -c 'pei-i386')" = 0 ] ||
     [ "$KELO_WINE_32BIT" = 1 ] || { echo "skipped (no 32-bit Wine here): $build"; exit 1; }
   _rig_display_alive || : >"$results/started.$(basename "$build")"
   rig_up || exit 1); up=$?
  [ -e "$results/started.$(basename "$build")" ] && started_rigs+=("$build/rig")
  [ $up -eq 0 ] || continue
  name=$(basename "$build")
  names+=("$name")
  out=$results/$name
  mkdir -p "$out"
  bash "$source_dir/tests/static/stub_size.sh" "$build/bin/KeloSetup.exe" \
    "$build/resources/payload.rc" | sed -n 's/^stub: \([0-9]*\) B.*/figure stub_kb \1/p' |
    awk '{print $1, $2, $3 / 1024}' >"$out/stub"
  payload="Z:$(printf '%s' "$build/payload" | tr / '\\')"
  for run in $(seq 1 "$runs"); do
    rig_init "$build/rig"
    prefix=$(rig_new_prefix "install_bench_$run") || exit 1
    WINEPREFIX=$prefix "$KELO_WINE" "$build/bin/install_bench.exe" 'C:\bench' "$payload" \
      </dev/null 2>&1 | tr -d '\r' >"$out/run$run"
    WINEPREFIX=$prefix "$KELO_WINE" "$build/bin/install_bench.exe" --window-after-gui-start \
      </dev/null 2>&1 | tr -d '\r' >>"$out/run$run"
    WINEPREFIX=$prefix wineserver -k 2>/dev/null
    rm -rf "$prefix"
    prefix=
    echo "$name run $run: $(grep -c '^figure' "$out/run$run") figures" >&2
  done
  [ "$runs" -ge 1 ] && { echo "--- $name, last run:"; grep -v '^figure' "$out/run$runs"; }
done
[ ${#names[@]} -gt 0 ] || { echo "no build to measure"; exit 1; }

# median FIGURE BUILD: the median of the figure over the build's runs
median() {
  cat "$results/$2"/run* "$results/$2/stub" 2>/dev/null | awk -v f="$1" '$1 == "figure" && $2 == f {print $3}' |
    sort -g | awk '{v[NR] = $1} END {
      if (NR == 0) print "-";
      else if (NR % 2) printf "%.3f\n", v[(NR + 1) / 2];
      else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo
echo "medians of $runs runs"
printf '%-52s' "figure"
for name in "${names[@]}"; do printf ' %14s' "$name"; done
echo
while IFS='|' read -r figure label; do
  printf '%-52s' "$label"
  for name in "${names[@]}"; do printf ' %14s' "$(median "$figure" "$name")"; done
  echo
done <<'ROWS'
empty_above_floor_s|into an empty folder: above the floor (s)
empty_copy_s|into an empty folder: plain copy (s)
empty_ratio|into an empty folder: ratio to the copy
over_above_floor_s|over an installation: above the floor (s)
over_copy_s|over an installation: plain copy (s)
over_ratio|over an installation: ratio to the copy
upgrade_above_floor_s|upgrade as completed (journal, backups): above the floor (s)
upgrade_copy_s|upgrade as completed: plain copy (s)
upgrade_ratio|upgrade as completed: ratio to the copy
upgrade_flush_s|upgrade: flushing the written files before the commit (s)
upgrade_unaccounted_s|upgrade: above the floor, not accounted for by the parts (s)
empty_writing_s|writing alone, empty folder (s)
over_writing_s|writing alone, over an installation (s)
over_journal_s|the same with the journal and backups (s)
journal_s|the journal alone, one flushed record per file (s)
step_check_s|  step: find the resource, check its CRC-32 (s)
step_exists_s|  step: is the target there (s)
step_stray_s|  step: is a stray "~" copy there (s)
step_create_s|  step: create the "~" copy (s)
step_write_s|  step: write its bytes (s)
step_flush_s|  step: flush it to the disk (s)
step_close_s|  step: close it (s)
step_versions_s|  step: read both versions (s)
step_aside_s|  step: rename the installed file aside (s)
step_into_s|  step: rename the copy into place (s)
step_discard_s|  step: delete the backups (s)
steps_s|  all the steps (s)
check_s|payload check alone (s)
window_s|first call to a visible progress window (s)
window_warm_s|the same once Wine's windowing has started (s)
window_mib|private memory that the first window adds (MiB)
peak_above_start_mib|peak private memory above the start (MiB)
stub_kb|stub: the exe without its payload (KB)
boxes|message boxes shown
ROWS
