# Shared by the README's commands: where things are, and which Windows build
# this machine's Wine can run.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tests/rig/rig.sh"
rig_detect_wine
# The shipped KeloSetup.exe is the 32-bit build (preset "windows"), and it is
# the build that runs under Wine.  install-deps.sh makes 32-bit programs run
# here, under an emulator where the kernel cannot run them itself.
need_32bit_wine() {
  [ "$KELO_WINE_32BIT" = 1 ] && return 0
  echo "$(basename "$0"): 32-bit programs cannot run on this machine, so the shipped 32-bit build cannot run under Wine (see scripts/i386-emulator.sh)" >&2
  return 1
}

configure_and_build() {  # PRESET [TARGET...]
  local preset=$1; shift
  # configured every time (quick): what the tests include depends on the machine
  cmake --preset "$preset" -S "$root" >/dev/null || return 1
  if [ $# -gt 0 ]; then
    local t args=()
    for t in "$@"; do args+=(--target "$t"); done
    cmake --build --preset "$preset" -j"$(nproc)" "${args[@]}"
  else
    cmake --build --preset "$preset" -j"$(nproc)"
  fi
}
