# Shared by the README's commands: where things are, and which Windows build
# this machine's Wine can run.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tests/rig/rig.sh"
rig_detect_wine
# The shipped KeloSetup.exe is the 32-bit build (preset "windows").  Where the
# kernel cannot run 32-bit programs, Wine runs the same code built for x64.
if [ "$KELO_WINE_32BIT" = 1 ]; then wine_preset=windows; else wine_preset=windows64; fi

configure_and_build() {  # PRESET [TARGET...]
  local preset=$1; shift
  [ -f "$root/build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" -S "$root" >/dev/null
  if [ $# -gt 0 ]; then
    local t args=()
    for t in "$@"; do args+=(--target "$t"); done
    cmake --build --preset "$preset" -j"$(nproc)" "${args[@]}"
  else
    cmake --build --preset "$preset" -j"$(nproc)"
  fi
}
