# The Wine test rig, sourced by wine-run, the end-to-end scenarios and the
# README's commands.  Everything lives under $KELO_RIG (one folder per build
# tree): a template 64-bit prefix made once, copies of it per scenario, the
# shared prefixes of the Windows-side tests' two lanes, an Xvfb display for
# each lane and each scenario, and the wineserver of each prefix.  Nothing of
# the user's own prefix ($HOME/.wine) or display is used.
#
#   rig_init DIR        set KELO_RIG and the environment every Wine call needs
#   rig_up              make the template and the display if missing (locked)
#   rig_new_prefix NAME copy the template to $KELO_RIG/prefixes/NAME, print it
#   rig_copy_prefix SRC DST  copy a prefix (Wine's own program files linked)
#   rig_own_display     start a display of the caller's own and set DISPLAY
#   rig_end_own_display stop it
#   rig_take_lane       hold a free lane of the Windows-side tests (wine-run)
#   rig_down            stop every wineserver of the rig and its displays

# Which Wine loader runs programs here.  Debian's `wine` script starts the
# 32-bit loader first.  On a kernel without 32-bit support that loader runs
# only under the i386 emulator that install-deps.sh registers (see
# scripts/i386-emulator.sh), where each start costs a translation of Wine's
# own 32-bit start-up.  The 64-bit loader starts both kinds (it hands a
# 32-bit program to the 32-bit loader), so Wine's own 64-bit tools (reg,
# cmd, winecfg) never pay that.  KELO_WINE names the loader; KELO_WINE_32BIT
# says whether 32-bit programs, and with them the shipped build, run here.
rig_detect_wine() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then KELO_WINE_32BIT=1; else KELO_WINE_32BIT=0; fi
  if [ -x /usr/lib/wine/wine64 ]; then KELO_WINE=/usr/lib/wine/wine64; else KELO_WINE=wine; fi
  export KELO_WINE KELO_WINE_32BIT
}

# rig_own_loader PROGRAM: the loader that runs PROGRAM in its own process,
# so that a signal to the loader's process reaches the program: the 64-bit
# loader hands a 32-bit program to start.exe, which runs it in another
# process that lives on for a while after the loader is killed; the 32-bit
# loader runs it itself.
rig_own_loader() {
  if objdump -f "$1" 2>/dev/null | grep -q 'file format pei-i386'; then
    if [ -x /usr/lib/wine/wine ]; then echo /usr/lib/wine/wine; else echo wine; fi
  else
    echo "$KELO_WINE"
  fi
}

rig_init() {
  KELO_RIG=$(mkdir -p "$1" && cd "$1" && pwd)
  export KELO_RIG
  rig_detect_wine
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEARCH=win64
  # the display recorded by rig_up, when there is one
  if [ -f "$KELO_RIG/display" ]; then
    DISPLAY=$(cat "$KELO_RIG/display"); export DISPLAY
  fi
}

rig_log() { echo "rig: $*" >&2; }

# Starts an Xvfb with nothing attached and waits until it takes connections:
# it picks a free display number itself and writes it then (-displayfd), so
# that two starting at once never take the same one.  Sets RIG_XVFB_PID and
# RIG_XVFB_DISPLAY; the process id is kept under $KELO_RIG/displays until
# the display is ended (_rig_end_display), so that rig_down ends one whose
# owner was cut off.
_rig_start_xvfb() {
  local dir="$KELO_RIG/displays" ready number
  mkdir -p "$dir" || return 1
  ready=$(mktemp -u "$dir/ready.XXXXXX") && mkfifo "$ready" || return 1
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" </dev/null \
    >"$ready.log" 2>&1 8>&- 9>&- &
  RIG_XVFB_PID=$!
  echo "$RIG_XVFB_PID" >"$dir/$RIG_XVFB_PID.pid"
  # The first line Xvfb writes is its number; end of file means it ended.
  read -r -t 60 number <"$ready"
  rm -f "$ready"
  if ! [[ $number =~ ^[0-9]+$ ]]; then
    rig_log "could not start Xvfb: $(cat "$ready.log")"
    rm -f "$ready.log"; _rig_end_display "$RIG_XVFB_PID"; return 1
  fi
  rm -f "$ready.log"
  RIG_XVFB_DISPLAY=":$number"
}

# Ends the Xvfb of that process id when the id is still an Xvfb (not a later
# process that took the number), and forgets it.
_rig_end_display() {  # PID
  if [ "$(cat "/proc/$1/comm" 2>/dev/null)" = Xvfb ]; then kill "$1" 2>/dev/null || true; fi
  rm -f "$KELO_RIG/displays/$1.pid"
}

# The lasting display of the shared prefix of lane N ("": the rig's display),
# recorded in $KELO_RIG/displayN; a new one means a new session, in which no
# server of that lane is warm yet.
_rig_start_display() {  # [N]
  rm -f "$KELO_RIG/shared${1:-}.warm"
  _rig_start_xvfb || return 1
  echo "$RIG_XVFB_PID" >"$KELO_RIG/xvfb${1:-}.pid"
  echo "$RIG_XVFB_DISPLAY" >"$KELO_RIG/display${1:-}"
  DISPLAY=$RIG_XVFB_DISPLAY; export DISPLAY
}

_rig_display_alive() {  # [N]
  [ -f "$KELO_RIG/xvfb${1:-}.pid" ] && [ -f "$KELO_RIG/display${1:-}" ] &&
    [ "$(cat "/proc/$(cat "$KELO_RIG/xvfb${1:-}.pid")/comm" 2>/dev/null)" = Xvfb ]
}

# Registry settings every prefix of the rig needs: no crash dialog that would
# hang a run, and no 2 s wait for a window manager each time a window closes.
_rig_tune_prefix() {  # PREFIX LOADER
  local reg="$KELO_RIG/tune.reg"
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n' >"$reg"
  WINEPREFIX="$1" "$2" regedit /S "$(WINEPREFIX="$1" "$2" winepath -w "$reg" 2>/dev/null 9>&-)" </dev/null >/dev/null 2>&1 9>&-
}

# Runs in the locked section: fd 9 (the lock) is closed for every program
# started there, or a lasting Xvfb or wineserver would hold the lock forever.
# The template of a 64-bit Windows, or with "32" that of a 32-bit Windows
# (WINEARCH=win32, whose programs only the 32-bit loader starts).
_rig_make_template() {  # [32]
  local t="$KELO_RIG/template${1:-}" arch=win64 loader=$KELO_WINE
  [ "${1:-}" = 32 ] && { arch=win32; loader=wine; }
  rm -rf "$t.new"
  rig_log "creating the $arch template prefix (about 20 s, a minute under emulation)"
  WINEARCH=$arch WINEPREFIX="$t.new" "$loader" wineboot -i </dev/null >/dev/null 2>&1 9>&- || { rig_log "wineboot failed"; return 1; }
  _rig_tune_prefix "$t.new" "$loader"
  # flush the registry to disk before the prefix is copied
  WINEPREFIX="$t.new" wineserver -k 2>/dev/null 9>&-
  WINEPREFIX="$t.new" wineserver -w 9>&-
  mv "$t.new" "$t"
}

rig_up() {
  mkdir -p "$KELO_RIG/prefixes"
  (
    flock 9
    _rig_display_alive || _rig_start_display || exit 1
    [ -d "$KELO_RIG/template" ] || _rig_make_template || exit 1
  ) 9>"$KELO_RIG/lock" || return 1
  DISPLAY=$(cat "$KELO_RIG/display"); export DISPLAY
}

# Copies the prefix SRC to DST (which must not exist).  Wine's own program
# files under windows\ (its DLLs, drivers, programs and code-page tables in
# system32, syswow64 and winsxs: 1.2 GB of a prefix's 1.3) are hard links to
# SRC's instead of copies: Wine only maps them, and no test writes into one
# in place (one that is deleted or replaced loses only its name in that
# prefix), so a copy takes about a second instead of ten.  Every other file
# of those folders, and everything else, is copied.
_RIG_LINKED_TYPES=(dll exe drv sys acm cpl ocx vxd tlb nls ax com)
rig_copy_prefix() {  # SRC DST
  local src=$1 dst=$2 win=drive_c/windows d
  local keep=() t
  for t in "${_RIG_LINKED_TYPES[@]}"; do keep+=(! -iname "*.$t"); done
  mkdir -p "$dst" && dst=$(cd "$dst" && pwd) || return 1
  tar -C "$src" --exclude="./$win/system32" --exclude="./$win/syswow64" --exclude="./$win/winsxs" -cf - . |
    tar -C "$dst" -xf - || return 1
  for d in system32 syswow64 winsxs; do
    [ -d "$src/$win/$d" ] || continue
    cp -al "$src/$win/$d" "$dst/$win/" || return 1
    (cd "$src/$win/$d" && find . -type f "${keep[@]}" -print0 |
       xargs -0 -r cp -p --remove-destination --parents -t "$dst/$win/$d") || return 1
  done
}

# Prints the path of a fresh prefix NAME (a copy of the template, any older
# one of that name removed first, its wineserver stopped); with "32" a
# 32-bit Windows, whose template is made on first use.
rig_new_prefix() {  # NAME [32]
  local p="$KELO_RIG/prefixes/$1" bits=${2:-} loader=$KELO_WINE
  [ "$bits" = 32 ] && loader=wine
  if [ -n "$bits" ]; then
    ( flock 9; [ -d "$KELO_RIG/template$bits" ] || _rig_make_template "$bits" ) 9>"$KELO_RIG/lock" || return 1
  fi
  if [ -d "$p" ]; then WINEPREFIX="$p" wineserver -k 2>/dev/null; rm -rf "$p"; fi
  rig_copy_prefix "$KELO_RIG/template$bits" "$p" || return 1
  # Start the prefix's server, and Wine's services with it (the first program
  # of a server starts them, and they keep the handles they were given), with
  # nothing attached: a test runner or a $(...) waiting for its output to
  # close must not be held by them.
  WINEPREFIX="$p" wineserver -p </dev/null >/dev/null 2>&1
  WINEPREFIX="$p" "$loader" cmd /c exit </dev/null >/dev/null 2>&1
  echo "$p"
}

# A display of the caller's own: a scenario draws its windows there, so that
# scenarios run side by side never see, cover or photograph each other's
# windows, nor take each other's keyboard focus.
rig_own_display() {
  _rig_start_xvfb || return 1
  RIG_OWN_DISPLAY_PID=$RIG_XVFB_PID
  DISPLAY=$RIG_XVFB_DISPLAY; export DISPLAY
}

rig_end_own_display() {
  [ -n "${RIG_OWN_DISPLAY_PID:-}" ] || return 0
  _rig_end_display "$RIG_OWN_DISPLAY_PID"
  RIG_OWN_DISPLAY_PID=
}

# The lanes of the Windows-side tests: two tests may run at once, each in the
# shared prefix of a lane (lane 0: "shared" on the rig's display; lane 1:
# "shared1" on a lasting display of its own), which it holds for as long as
# it runs by a lock on fd 8; a program that outlives the test (a server) must
# be started with 8>&-.  Takes a free lane, else waits for lane 0, and sets
# RIG_LANE, WINEPREFIX and DISPLAY.
rig_take_lane() {
  local lane
  RIG_LANE=
  for lane in 0 1; do
    exec 8>"$KELO_RIG/lane$lane.lock"
    flock -n 8 && { RIG_LANE=$lane; break; }
    exec 8>&-
  done
  if [ -z "$RIG_LANE" ]; then
    exec 8>"$KELO_RIG/lane0.lock"; flock 8; RIG_LANE=0
  fi
  if [ "$RIG_LANE" = 1 ]; then
    (
      flock 9
      _rig_display_alive 1 || _rig_start_display 1
    ) 9>"$KELO_RIG/lock" 8>&- || return 1
    DISPLAY=$(cat "$KELO_RIG/display1"); export DISPLAY
  fi
  WINEPREFIX=$(rig_shared_prefix "${RIG_LANE#0}") || return 1
  export WINEPREFIX
}

# The shared prefix of the Windows-side tests of lane N ("": lane 0), made
# once per rig.
rig_shared_prefix() {  # [N]
  local p="$KELO_RIG/prefixes/shared${1:-}"
  (
    flock 9
    [ -d "$p" ] || rig_copy_prefix "$KELO_RIG/template" "$p" 9>&-
  ) 9>"$KELO_RIG/lock"
  echo "$p"
}

# Safe under `set -e` (scripts/run.sh): a server that has already ended is
# no reason to leave a display running.
rig_down() {
  local p
  for p in "$KELO_RIG"/prefixes/*/; do
    if [ -d "$p" ]; then WINEPREFIX="${p%/}" wineserver -k 2>/dev/null || true; fi
  done
  for p in "$KELO_RIG"/displays/*.pid "$KELO_RIG"/xvfb*.pid; do
    if [ -f "$p" ]; then _rig_end_display "$(cat "$p")"; fi
  done
  rm -f "$KELO_RIG"/xvfb*.pid "$KELO_RIG"/display "$KELO_RIG"/display1 "$KELO_RIG"/shared*.warm
  return 0
}
