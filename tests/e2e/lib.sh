# Helpers of the end-to-end scenarios (sourced).  A scenario:
#   . "$KELO_SOURCE/tests/e2e/lib.sh"
#   e2e_begin NAME            fresh prefix $PREFIX from the rig's template
#   start en_US.UTF-8 KeloSetup.exe     run a program in the background ($PID)
#   robot box --timeout 5000  drive and read its windows
#   check "what" "$actual" "$expected"
#   e2e_end                   reports and cleans up; exit code = failures
. "$KELO_SOURCE/tests/rig/rig.sh"

# Failures are counted in a file, so that a check made inside $(...) or a
# pipeline (a subshell) still counts.
E2E_FAILFILE=$(mktemp)
_e2e_failed() { echo x >>"$E2E_FAILFILE"; }

e2e_begin() {  # NAME [32]: with "32", on a 32-bit Windows
  E2E_NAME=$1 E2E_BITS=${2:-}
  rig_init "$KELO_RIG"
  rig_up || { echo "FAIL: no rig"; exit 1; }
  if [ "$E2E_BITS" = 32 ]; then
    # only the 32-bit loader starts programs there, and only 32-bit ones
    KELO_WINE=wine ROBOT_EXE="$KELO_BIN/robot.exe"; export WINEARCH=win32
  fi
  PREFIX=$(rig_new_prefix "$E2E_NAME" $E2E_BITS) || { echo "FAIL: no prefix"; exit 1; }
  export WINEPREFIX=$PREFIX
  mkdir -p "$KELO_OUT"
  trap '_e2e_cleanup' EXIT
}

_e2e_cleanup() {
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
  [ -n "${KELO_KEEP:-}" ] || rm -rf "$PREFIX"
}

# set_windows_version win7|win8|win81|win10|win2008r2|...
set_windows_version() {
  "$KELO_WINE" winecfg -v "$1" >/dev/null 2>&1
}

# start LOCALE PROGRAM [ARGS...]: runs a Windows program in the background
# with that user locale; PID is its process, $E2E_STDOUT its output file.
start() {
  local locale=$1 program=$2; shift 2
  E2E_STDOUT=$(mktemp)
  LC_ALL=$locale "$KELO_WINE" "$program" "$@" >"$E2E_STDOUT" 2>&1 &
  PID=$!
}

# finish [SECONDS]: waits for the program started last; sets EXIT_CODE.
finish() {
  local limit=${1:-30} i
  for i in $(seq 1 $((limit * 10))); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$PID" 2>/dev/null; then
    fail "program still running after ${limit}s"
    WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
  fi
  wait "$PID"; EXIT_CODE=$?
}

# The robot reads windows with the W functions and prints UTF-8; its own
# arguments reach it as UTF-8 under a UTF-8 locale.  A console program's
# lines end in CR LF: the CRs are dropped here.
# The x64 robot where the build made one (see tests/robot).
if [ -f "$KELO_BIN/robot64.exe" ]; then ROBOT_EXE="$KELO_BIN/robot64.exe"; else ROBOT_EXE="$KELO_BIN/robot.exe"; fi
# Now and then Wine does not start a program at all (no output, a failing
# exit code): the robot then runs once more.  A robot that ran says so on
# stderr whenever it fails, so its own "nothing found" is never repeated.
robot() {
  local out err rc
  err=$(mktemp)
  out=$(LC_ALL=C.UTF-8 "$KELO_WINE" "$ROBOT_EXE" "$@" 2>"$err"); rc=$?
  if [ $rc -ne 0 ] && [ -z "$out" ] && ! grep -q 'robot' "$err"; then
    echo "robot: Wine did not start the robot ($rc); once more" >&2
    out=$(LC_ALL=C.UTF-8 "$KELO_WINE" "$ROBOT_EXE" "$@" 2>"$err"); rc=$?
  fi
  grep -v '^$' "$err" >&2
  rm -f "$err"
  [ -n "$out" ] && printf '%s\n' "$out" | tr -d '\r'
  return $rc
}

# check_no_window WHAT SELECTOR...: passes only when the robot ran and listed
# no such window; an empty listing from a robot that failed proves nothing.
check_no_window() {
  local what=$1 out status; shift
  out=$(robot windows "$@"); status=$?
  if [ "$status" -ne 0 ]; then fail "$what: the robot failed ($status)"; return; fi
  check "$what" "$out" ""
}

# field NAME TEXT: the value of "NAME=..." in the robot's output, unquoted.
field() {
  printf '%s\n' "$2" | sed -n "s/^$1=//p" | head -n 1 | sed 's/^"\(.*\)"$/\1/'
}

screenshot() {
  import -display "$DISPLAY" -window root "$KELO_OUT/$1.png" 2>/dev/null
}

check() {  # WHAT ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1"; echo "   got:      [$2]"; echo "   expected: [$3]"
    _e2e_failed
  fi
}

check_contains() {  # WHAT TEXT PART
  case "$2" in *"$3"*) echo "ok: $1" ;;
    *) echo "FAIL: $1"; echo "   [$2] lacks [$3]"; _e2e_failed ;; esac
}

fail() { echo "FAIL: $*"; _e2e_failed; }

e2e_end() {
  local fails
  fails=$(wc -l <"$E2E_FAILFILE")
  rm -f "$E2E_FAILFILE"
  if [ "$fails" -eq 0 ]; then echo "$E2E_NAME: passed"; else echo "$E2E_NAME: $fails failed"; fi
  exit "$fails"
}

# --- The installer ----------------------------------------------------------
# Control identifiers of the wizard (its header lists them).
WIZ_CANCEL=2 WIZ_NEXT=1001 WIZ_LICENCE=1002 WIZ_PATH=1004 WIZ_BROWSE=1005
WIZ_DESKTOP=1006 WIZ_RUN=1007 WIZ_TITLE=1008
# The stand-in programs record how they were started here (inside the prefix).
export KELO_STANDIN_LOG='C:\standins.log'
STANDIN_LOG_UNIX() { echo "$PREFIX/drive_c/standins.log"; }
# standin_started NAME [SECONDS]: waits until a stand-in program of that file
# name has recorded its start.  Programs start slowly under emulation, so a
# scenario waits for the record instead of assuming a start is quick.
standin_started() {
  local i
  for i in $(seq 1 $(( ${2:-30} * 10 ))); do
    tr -d '\r' <"$(STANDIN_LOG_UNIX)" 2>/dev/null | cut -f1 | grep -qi "\\\\$1\$" && return 0
    sleep 0.1
  done
  return 1
}

# KELO_SETUP names another KeloSetup.exe to run (the signed build's).
start_installer() {  # LOCALE
  start "$1" "${KELO_SETUP:-$KELO_BIN/KeloSetup.exe}"
}

wizard_wait() { robot wait --class TSetupForm --timeout "${1:-60000}" >/dev/null; }
wizard_dump() { robot dump --class TSetupForm; }
wizard_click() { robot click --class TSetupForm --id "$1" >/dev/null; sleep 0.3; }
wizard_settext() { robot settext --class TSetupForm --id "$1" "$2" >/dev/null; }
wizard_gone() { robot gone --class TSetupForm --timeout "${1:-10000}"; }

# control_field DUMP ID FIELD: a field ("enabled", "checked", "text", ...)
# of the control with that identifier in a dump.
control_field() {
  printf '%s\n' "$1" | grep -E "^control .* id=$2 " | head -n 1 |
    sed -n "s/.* $3=\\(\"\\([^\"\\\\]\\|\\\\.\\)*\"\\|[^ ]*\\).*/\\1/p" | sed 's/^"\(.*\)"$/\1/'
}

# The prefix's C: drive, and the files of an installation.
c_drive() { echo "$PREFIX/drive_c"; }
PROGRAM_FILES_UNIX() { echo "$PREFIX/drive_c/Program Files"; }

# reg_value KEY NAME: one value as `reg query` prints it, in the native view.
reg_value() {
  "$KELO_WINE" reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | head -n 1
}
# reg_listing KEY [64|32]: the key's values as `reg query` lists them, in
# that registry view (native by default); nothing for a key that does not
# exist.  Any other failure of reg fails the scenario, so that a check that
# something is absent cannot pass because the tool did not run.
reg_listing() {
  local err out rc
  err=$(mktemp)
  # reg says "Unable to find the specified registry key" on stdout
  out=$("$KELO_WINE" reg query "$1" "/reg:${2:-64}" </dev/null 2>"$err"); rc=$?
  if [ $rc -ne 0 ] && ! printf '%s' "$out" | grep -q '^reg: Unable to find the specified registry key'; then
    fail "reg query $1 failed ($rc): $out $(cat "$err")" >&2; rm -f "$err"; return 1
  fi
  rm -f "$err"
  [ $rc -eq 0 ] && printf '%s\n' "$out" | tr -d '\r'
  return 0
}
reg_key_exists() { "$KELO_WINE" reg query "$1" /reg:64 >/dev/null 2>&1; }

# Drives a first install through the wizard with its defaults, answering
# the completion message; leaves $COMPLETION (the box) and $EXIT_CODE.
install_with_defaults() {  # LOCALE [SCREENSHOT-PREFIX]
  start_installer "$1"
  wizard_wait || { fail "the wizard did not appear"; return 1; }
  [ -n "${2:-}" ] && screenshot "$2-agreement"
  wizard_click $WIZ_LICENCE
  wizard_click $WIZ_NEXT
  [ -n "${2:-}" ] && screenshot "$2-options"
  wizard_click $WIZ_NEXT
  COMPLETION=$(robot box --timeout 120000)
  [ -n "${2:-}" ] && screenshot "$2-done"
  robot click --class '#32770' --id 1 >/dev/null
  finish 60
}

# install_reading_folder LOCALE: goes through the wizard with its defaults,
# leaving the proposed folder in $PROPOSED, without starting the program;
# answers the final message ($COMPLETION) and leaves $EXIT_CODE.
install_reading_folder() {
  start_installer "$1"
  wizard_wait || { fail "the wizard did not appear"; return 1; }
  wizard_click $WIZ_LICENCE
  wizard_click $WIZ_NEXT
  PROPOSED=$(control_field "$(wizard_dump)" $WIZ_PATH text)
  wizard_click $WIZ_RUN
  wizard_click $WIZ_NEXT
  COMPLETION=$(robot box --timeout 120000)
  robot click --class '#32770' --id 1 >/dev/null
  finish 60
}

# listed LISTING NAME: the data of one value in a listing of reg_listing.
listed() { printf '%s\n' "$1" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | head -n 1; }

UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
LAYERS_KEY='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers'

# A fresh prefix again, within one scenario.
e2e_reset() {
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
  PREFIX=$(rig_new_prefix "$E2E_NAME" $E2E_BITS) || { echo "FAIL: no prefix"; exit 1; }
  export WINEPREFIX=$PREFIX
}

# reg_set KEY NAME TYPE DATA: writes a value in the native view.
reg_set() { "$KELO_WINE" reg add "$1" /v "$2" /t "$3" /d "$4" /f /reg:64 >/dev/null 2>&1; }

# utf8 TEXT-IN-PRINTF-ESCAPES: spells non-ASCII expectations portably.
utf8() { printf "$1"; }

# --- The uninstaller ----------------------------------------------------------
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo'
LAYERS_KEY='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers'

# The registered command of the uninstaller, without its quotes.
uninstall_command() { reg_value "$UNINSTALL_KEY" UninstallString | sed 's/^"\(.*\)"$/\1/'; }

# start_uninstaller LOCALE [ARGS...]: runs the registered uninstaller the way
# Windows runs an entry's UninstallString; sets $PID as `start` does.
start_uninstaller() {
  local locale=$1 command; shift
  command=$(uninstall_command)
  [ -n "$command" ] || { fail "no UninstallString registered"; return 1; }
  start "$locale" "$command" "$@"
}

# gone_within SECONDS UNIX-PATH: waits until the path is gone; false if not.
gone_within() {
  local i
  for i in $(seq 1 $(($1 * 10))); do
    [ -e "$2" ] || return 0
    sleep 0.1
  done
  return 1
}

# reg_subkeys KEY: the names of the key's subkeys; fails when the key cannot
# be listed, so that an absence is never read from a failed query.
reg_subkeys() {
  local out
  out=$("$KELO_WINE" reg query "$1" /reg:64 </dev/null 2>/dev/null) || return 1
  printf '%s\n' "$out" | tr -d '\r' | sed -n 's/^HKEY_[A-Z_]*\\.*\\\([^\\]*\)$/\1/p'
}

# reg_values KEY: every value line of the key; fails like reg_subkeys.
reg_values() {
  local out
  out=$("$KELO_WINE" reg query "$1" /reg:64 </dev/null 2>/dev/null) || return 1
  printf '%s\n' "$out" | tr -d '\r' | grep '    REG_' || true
}

# The temporary copies the uninstaller leaves while it removes itself.
uninstaller_copies() { ls "$(c_drive)/windows/temp" 2>/dev/null | grep -ci '^kun.*\.tmp$'; }

# text_box [TIMEOUT-MS]: like `robot box`, but waits until the box's message
# reads: on a busy machine a box that has just appeared may not answer yet.
text_box() {
  local box i
  for i in $(seq 1 20); do
    box=$(robot box --timeout "${1:-60000}")
    [ -n "$(field message "$box")" ] && break
    sleep 0.5
  done
  printf '%s\n' "$box"
}

# answer_box BOX ID: presses the button ID of the message box that `robot box`
# printed as BOX, and waits until that box has closed, so that the next
# `robot box` cannot find it again.
answer_box() {
  local hwnd i
  hwnd=$(field hwnd "$1")
  robot click --class '#32770' --id "$2" >/dev/null
  for i in $(seq 1 100); do
    robot windows --class '#32770' | grep -q "hwnd=$hwnd " || return 0
    sleep 0.1
  done
  fail "the box $hwnd did not close"
}
IDOK=1 IDCANCEL=2 IDRETRY=4 IDYES=6 IDNO=7

# uninstall_checked LOCALE QUESTION DONE [programs-and-features]: the whole
# uninstall of the registered installation, answering yes and checking the
# question's and the final message's texts, the exit code and the folder's
# removal.  Started as Windows runs an entry's UninstallString, or through
# Wine's own Programs and Features, which runs it and waits for it (but keeps
# its exit code to itself).
uninstall_checked() {
  if [ "${4:-}" = programs-and-features ]; then
    start "$1" uninstaller --remove Kelo
  else
    start_uninstaller "$1"
  fi
  local uninstaller=$PID box
  box=$(text_box 60000)
  screenshot "uninstall-$1-question"
  check "$1: the question" "$(field message "$box")" "$2"
  answer_box "$box" $IDYES
  box=$(text_box 60000)
  check "$1: removed" "$(field message "$box")" "$3"
  answer_box "$box" $IDOK
  PID=$uninstaller; finish 60
  [ "${4:-}" = programs-and-features ] || check "$1: exit code" "$EXIT_CODE" 0
  gone_within 30 "$(PROGRAM_FILES_UNIX)/Kelo" || fail "$1: the folder is still there"
}
