# The Wine test rig, sourced by wine-run, the end-to-end scenarios and the
# README's commands.  Everything lives under $KELO_RIG (one folder per build
# tree): a template 64-bit prefix made once, copies of it per scenario, one
# Xvfb display and the wineserver of each prefix.  Nothing of the user's own
# prefix ($HOME/.wine) or display is used.
#
#   rig_init DIR        set KELO_RIG and the environment every Wine call needs
#   rig_up              make the template and the display if missing (locked)
#   rig_new_prefix NAME copy the template to $KELO_RIG/prefixes/NAME, print it
#   rig_down            stop every wineserver of the rig and the display

# Which Wine loader runs programs here.  Debian's `wine` starts the 32-bit
# loader first, which cannot run on a kernel without 32-bit support (seen on
# these machines: "32-bit emulation disabled"); the 64-bit loader still runs
# 64-bit programs in a 64-bit prefix.  KELO_WINE names the loader to use and
# KELO_WINE_32BIT says whether 32-bit programs can run at all.
rig_detect_wine() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    KELO_WINE=wine KELO_WINE_32BIT=1
  else
    KELO_WINE=/usr/lib/wine/wine64 KELO_WINE_32BIT=0
  fi
  export KELO_WINE KELO_WINE_32BIT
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

_rig_start_display() {
  local n
  rm -f "$KELO_RIG/shared.warm"  # a new session: no server is warm yet
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$KELO_RIG/xvfb.log" 2>&1 9>&- &
    echo $! >"$KELO_RIG/xvfb.pid"
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { echo ":$n" >"$KELO_RIG/display"; DISPLAY=":$n"; export DISPLAY; return 0; }
      kill -0 "$(cat "$KELO_RIG/xvfb.pid")" 2>/dev/null || break
      sleep 0.1
    done
  done
  rig_log "could not start Xvfb"; return 1
}

_rig_display_alive() {
  [ -f "$KELO_RIG/xvfb.pid" ] && [ -f "$KELO_RIG/display" ] &&
    kill -0 "$(cat "$KELO_RIG/xvfb.pid")" 2>/dev/null
}

# Registry settings every prefix of the rig needs: no crash dialog that would
# hang a run, and no 2 s wait for a window manager each time a window closes.
_rig_tune_prefix() {
  local reg="$KELO_RIG/tune.reg"
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n' >"$reg"
  WINEPREFIX="$1" "$KELO_WINE" regedit /S "$(WINEPREFIX="$1" "$KELO_WINE" winepath -w "$reg" 2>/dev/null 9>&-)" </dev/null >/dev/null 2>&1 9>&-
}

# Runs in the locked section: fd 9 (the lock) is closed for every program
# started there, or a lasting Xvfb or wineserver would hold the lock forever.
_rig_make_template() {
  local t="$KELO_RIG/template"
  rm -rf "$t.new"
  rig_log "creating the template prefix (about 20 s)"
  WINEPREFIX="$t.new" "$KELO_WINE" wineboot -i </dev/null >/dev/null 2>&1 9>&- || { rig_log "wineboot failed"; return 1; }
  _rig_tune_prefix "$t.new"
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

# Prints the path of a fresh prefix NAME (a copy of the template, any older
# one of that name removed first, its wineserver stopped).
rig_new_prefix() {
  local p="$KELO_RIG/prefixes/$1"
  if [ -d "$p" ]; then WINEPREFIX="$p" wineserver -k 2>/dev/null; rm -rf "$p"; fi
  cp -a "$KELO_RIG/template" "$p" || return 1
  # Start the prefix's server, and Wine's services with it (the first program
  # of a server starts them, and they keep the handles they were given), with
  # nothing attached: a test runner or a $(...) waiting for its output to
  # close must not be held by them.
  WINEPREFIX="$p" wineserver -p </dev/null >/dev/null 2>&1
  WINEPREFIX="$p" "$KELO_WINE" cmd /c exit </dev/null >/dev/null 2>&1
  echo "$p"
}

# The shared prefix of the Windows-side tests, made once per rig.
rig_shared_prefix() {
  local p="$KELO_RIG/prefixes/shared"
  (
    flock 9
    [ -d "$p" ] || cp -a "$KELO_RIG/template" "$p" 9>&-
  ) 9>"$KELO_RIG/lock"
  echo "$p"
}

rig_down() {
  local p
  for p in "$KELO_RIG"/prefixes/*/; do
    [ -d "$p" ] && WINEPREFIX="${p%/}" wineserver -k 2>/dev/null
  done
  if [ -f "$KELO_RIG/xvfb.pid" ]; then
    kill "$(cat "$KELO_RIG/xvfb.pid")" 2>/dev/null
    rm -f "$KELO_RIG/xvfb.pid" "$KELO_RIG/display"
  fi
  rm -f "$KELO_RIG/shared.warm"
  return 0
}
