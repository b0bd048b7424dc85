# Helpers of the end-to-end scenarios (sourced).  A scenario:
#   . "$KELO_SOURCE/tests/e2e/lib.sh"
#   e2e_begin NAME            fresh prefix $PREFIX from the rig's template
#   start en_US.UTF-8 KeloSetup.exe     run a program in the background ($PID)
#   robot box --timeout 5000  drive and read its windows
#   robot painted --class X   wait until a window is on screen as drawn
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
  rig_own_display || { echo "FAIL: no display"; exit 1; }
  if [ "$E2E_BITS" = 32 ]; then
    # only the 32-bit loader starts programs there, and only 32-bit ones
    KELO_WINE=wine ROBOT_EXE="$KELO_BIN/robot.exe"; export WINEARCH=win32
  fi
  PREFIX=$(rig_new_prefix "$E2E_NAME" $E2E_BITS) || { echo "FAIL: no prefix"; rig_end_own_display; exit 1; }
  export WINEPREFIX=$PREFIX
  mkdir -p "$KELO_OUT"
  trap '_e2e_cleanup' EXIT
}

_e2e_cleanup() {
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
  rig_end_own_display
  [ -n "${KELO_KEEP:-}" ] || { rm -rf "$PREFIX"; _e2e_remove_saved; }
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

# start_own LOCALE PROGRAM [ARGS...]: like `start`, but $PID is the program's
# own process, so that a signal sent to it stops or kills the program at
# once (rig_own_loader).
start_own() {
  local locale=$1 program=$2 loader; shift 2
  loader=$(rig_own_loader "$program")
  E2E_STDOUT=$(mktemp)
  LC_ALL=$locale "$loader" "$program" "$@" >"$E2E_STDOUT" 2>&1 &
  PID=$!
}

# kill_schedule DEFAULT-KILLS TOOL: the schedule of a scenario that kills the
# installer: $kills kills (KELO_KILLS, else DEFAULT-KILLS) from $RANDOM seeded
# with KELO_KILL_SEED, else a fixed seed, so that every run of the suite makes
# the same kills; printed with how to replay it.  TOOL (kill_at or kill_on)
# is built into $KELO_OUT and named by $killer.
kill_schedule() {
  seed=${KELO_KILL_SEED:-1213}
  kills=${KELO_KILLS:-$1}
  echo "kill schedule: seed $seed, $kills kills (replay with KELO_KILL_SEED=$seed KELO_KILLS=$kills)"
  RANDOM=$seed
  killer=$KELO_OUT/$2
  cc -O2 -o "$killer" "$KELO_SOURCE/tests/e2e/$2.c" || { fail "cannot build $2"; e2e_end; }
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

# no_window_until_exit WHAT SELECTOR...: from now until the program started
# last has ended, no such window shows.  Called once its boxes are answered:
# a window listed while a modal box is up, or after the program has ended,
# proves nothing of what the program shows next.  A window that shows fails
# at once (and the program, which would wait for it, is ended by `finish`);
# the program's end is the event waited for (a program that neither ends
# nor shows such a window within a minute fails too: it waits for something
# else, another box).
no_window_until_exit() {
  local what=$1 out status deadline=$((SECONDS + 60)); shift
  while kill -0 "$PID" 2>/dev/null; do
    out=$(robot windows "$@"); status=$?
    if [ "$status" -ne 0 ]; then fail "$what: the robot failed ($status)"; return; fi
    if [ -n "$out" ]; then fail "$what: it showed: $out"; return; fi
    if [ $SECONDS -ge $deadline ]; then
      fail "$what: the program still runs after a minute: $(robot windows | tr '\n' ' ')"; return
    fi
  done
  echo "ok: $what"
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

# e2e_skipped_part WHY: a part of the scenario cannot run here; a scenario
# with such a part and no failure ends as skipped (exit code 77, which ctest
# is told is a skip), so that the part is not counted as passed.
E2E_SKIPPED=()
e2e_skipped_part() { echo "SKIP: $*"; E2E_SKIPPED+=("$*"); }

# mount_tmpfs DIR OPTIONS WHAT: mounts a tmpfs with those options on DIR (a
# full drive, a small one).  Only root can mount: for any other user the
# part WHAT is skipped; as root a mount that fails is a failure, never a
# skip, since ctest would count the skip as a pass.  False when not mounted.
mount_tmpfs() {
  local out
  if [ "$(id -u)" -ne 0 ]; then
    e2e_skipped_part "$3: a tmpfs can only be mounted by root"
    return 1
  fi
  out=$(mount -t tmpfs -o "$2" tmpfs "$1" 2>&1) && return 0
  fail "$3: the tmpfs cannot be mounted on $1: $out"
  return 1
}

# Exit code 0 passed, 1 failed (the count is printed: as an exit code it
# would wrap at 256 and could read as a skip at 77), 77 skipped in part.
e2e_end() {
  local fails
  fails=$(wc -l <"$E2E_FAILFILE")
  rm -f "$E2E_FAILFILE"
  if [ "$fails" -ne 0 ]; then echo "$E2E_NAME: $fails failed"; exit 1; fi
  if [ ${#E2E_SKIPPED[@]} -gt 0 ]; then echo "$E2E_NAME: passed, but skipped in part: ${E2E_SKIPPED[*]}"; exit 77; fi
  echo "$E2E_NAME: passed"
  exit 0
}

# --- The installer ----------------------------------------------------------
# boxes_before_wizard: answers with OK every box a start shows before its
# wizard, keeping their messages in the array `before`, until the wizard
# shows or about a minute has passed.
boxes_before_wizard() {
  local i box message
  before=()
  for i in $(seq 1 120); do
    robot wait --class TSetupForm --timeout 500 >/dev/null 2>&1 && break
    box=$(robot box --timeout 500 2>/dev/null) || continue
    message=$(field message "$box")
    [ -n "$message" ] || continue
    before+=("$message")
    answer_box "$box" $IDOK
  done
}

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

# standins_settled: the positive control of "the run started no program".
# Once the run has ended, whatever it started is already a process; a
# stand-in started now, the way Windows starts one, records its start into a
# log of its own, and once it has, one that the run started earlier would
# have recorded its start too.  False when the control's record does not
# come.
standins_settled() {
  local dir log i
  dir="$(c_drive)/standin_control" log="$(c_drive)/standin_control.log"
  rm -f "$log"; mkdir -p "$dir" && cp "$(PAYLOAD_DIR)/soundon.exe" "$dir/control.exe" || return 1
  KELO_STANDIN_LOG='C:\standin_control.log' "$KELO_WINE" 'C:\standin_control\control.exe' </dev/null >/dev/null 2>&1 &
  for i in $(seq 1 600); do
    [ -s "$log" ] && { wait $! 2>/dev/null; return 0; }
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
# (the robot waits until the press shows; a press that changes nothing fails)
wizard_click() { robot click --class TSetupForm --id "$1" --timeout 60000 >/dev/null || fail "wizard: pressing $1 changed nothing"; }
wizard_settext() { robot settext --class TSetupForm --id "$1" "$2" >/dev/null || fail "wizard: the text of $1 was not set"; }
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
  COMPLETION=$(text_box 120000)
  [ -n "${2:-}" ] && screenshot "$2-done"
  answer_box "$COMPLETION" $IDOK
  finish 60
}

# install_reading_folder LOCALE [no-desktop]: goes through the wizard with
# its defaults (but the desktop shortcut's box unchecked when told),
# leaving the proposed folder in $PROPOSED, without starting the program;
# answers the final message ($COMPLETION) and leaves $EXIT_CODE.
install_reading_folder() {
  start_installer "$1"
  wizard_wait || { fail "the wizard did not appear"; return 1; }
  wizard_click $WIZ_LICENCE
  wizard_click $WIZ_NEXT
  PROPOSED=$(control_field "$(wizard_dump)" $WIZ_PATH text)
  wizard_click $WIZ_RUN
  if [ "${2:-}" = no-desktop ]; then
    wizard_click $WIZ_DESKTOP
    check "the desktop shortcut's box is unchecked" "$(control_field "$(wizard_dump)" $WIZ_DESKTOP checked)" 0
  fi
  wizard_click $WIZ_NEXT
  COMPLETION=$(text_box 120000)
  answer_box "$COMPLETION" $IDOK
  finish 60
}

# listed LISTING NAME: the data of one value in a listing of reg_listing.
listed() { printf '%s\n' "$1" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | head -n 1; }


# A fresh prefix again, within one scenario.
e2e_reset() {
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
  PREFIX=$(rig_new_prefix "$E2E_NAME" $E2E_BITS) || { echo "FAIL: no prefix"; exit 1; }
  export WINEPREFIX=$PREFIX
}

# reg_set KEY NAME TYPE DATA: writes a value in the native view; a failure
# is said with reg's own words.  reg always says something when it ran: a
# failure with no word at all is Wine not starting it (as with the robot),
# and reg then runs once more.
reg_set() {
  local add=(reg add "$1" /v "$2" /t "$3" /d "$4" /f /reg:64) out rc
  out=$("$KELO_WINE" "${add[@]}" </dev/null 2>&1); rc=$?
  if [ $rc -ne 0 ] && [ -z "$out" ]; then
    echo "reg_set: Wine did not start reg ($rc); once more" >&2
    out=$("$KELO_WINE" "${add[@]}" </dev/null 2>&1); rc=$?
  fi
  [ $rc -eq 0 ] || echo "reg_set: reg add $1 /v $2 failed ($rc): $(printf '%s' "$out" | tr -d '\r')" >&2
  return $rc
}

# write_until_newer KEY OTHER-KEY COMMAND...: runs COMMAND (a write into KEY)
# until KEY's last-write time is later than OTHER-KEY's, so that a comparison
# of the two has a strict answer; keys as HKLM\..., HKCU\..., HKU\....
write_until_newer() {
  local key=$1 other=$2 i mine theirs; shift 2
  for i in $(seq 1 50); do
    "$@" || { fail "cannot write $key"; return 1; }
    mine=$(robot keytime "$key") && theirs=$(robot keytime "$other") ||
      { fail "the last-write times of $key and $other cannot be read"; return 1; }
    [ "$mine" -gt "$theirs" ] && return 0
  done
  fail "$key is not newer than $other after 50 writes"; return 1
}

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
# A folder that cannot be listed counts as "unlisted", never as none.
uninstaller_copies() {
  local names
  names=$(ls "$(c_drive)/windows/temp") || { echo unlisted; return 1; }
  printf '%s\n' "$names" | grep -ci '^kun.*\.tmp$'
}
# copies_gone_within SECONDS: waits until the copies have deleted themselves.
copies_gone_within() {
  local i
  for i in $(seq 1 $(($1 * 10))); do
    [ "$(uninstaller_copies)" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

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
  local hwnd
  hwnd=$(field hwnd "$1")
  [ -n "$hwnd" ] || { fail "no box to answer: [$1]"; return; }
  robot click --class '#32770' --hwnd "$hwnd" --id "$2" --gone --timeout 10000 >/dev/null ||
    fail "the box $hwnd did not close on the press of $2"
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

# --- The state an installation leaves ---------------------------------------
# The program files in the order the installer writes them.
PROGRAM_FILES=(bass.dll bassflac.dll basswma.dll uninstall.exe soundon.exe Kelo.exe
               keac.3bs keda.3bs kedw.cok kena.3bs kenb.3bs)
PAYLOAD_DIR() { echo "$KELO_BIN/../payload"; }
# The user's Startup folder (Wine names the user after the Unix one, and the
# folder "StartUp"; the Unix side is case-sensitive, so the name is taken as
# it is on disk).
STARTUP_UNIX() {
  local programs found
  programs="$(c_drive)/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  found=$(find "$programs" -mindepth 1 -maxdepth 1 -type d -iname startup 2>/dev/null | head -n 1)
  echo "${found:-$programs/StartUp}"
}
GROUP_UNIX() { echo "$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelo"; }
DESKTOP_UNIX() { echo "$(c_drive)/users/Public/Desktop"; }

# state_dump FILE WINDOWS-FOLDER...: the state that an installation touches
# (the folders' trees with their bytes' hashes, the Start-menu and desktop
# links, the uninstall entry and the compatibility marks in both registry
# views, the product's user key; tests/programs/install_state.cpp), into
# FILE.  A state that could not be read whole fails the scenario, so that
# two dumps never agree because neither was read.
state_dump() {
  local file=$1 rc i; shift
  for i in 1 2; do
    "$KELO_WINE" "$KELO_BIN/install_state.exe" "$@" </dev/null 2>"$file.err" | tr -d '\r' >"$file"
    rc=${PIPESTATUS[0]}
    # now and then Wine does not start a program at all: once more then
    [ -s "$file" ] && break
  done
  if [ "$rc" -ne 0 ] || [ "$(tail -n 1 "$file")" != end ]; then
    fail "the state could not be read (install_state exit code $rc): $(cat "$file.err")"
  fi
}

# check_same_state WHAT EXPECTED-FILE ACTUAL-FILE: passes when the two
# dumps (or listings) are the same; otherwise shows how they differ.
check_same_state() {
  local difference
  if difference=$(diff -u "$2" "$3"); then
    echo "ok: $1"
  else
    echo "FAIL: $1 (- expected, + found)"
    printf '%s\n' "$difference" | tail -n +3 | head -n 80 | sed 's/^/   /'
    _e2e_failed
  fi
}

# drive_listing FILE: every file, folder and link of the C: drive (links not
# followed), relative and sorted: a file that an ended run left anywhere (a
# "~" copy, a backup, a journal) shows here.  Nothing is left out: Wine
# changes nothing on the drive by itself between two such listings (checked
# with the scenarios that compare them); the stand-ins' record of their
# starts is the scenario's own.
drive_listing() {
  local listing
  listing=$(cd "$(c_drive)" && find . -mindepth 1 ! -path ./standins.log -printf '%p (%y)\n') ||
    { fail "the C: drive could not be listed"; : >"$1"; return 1; }
  printf '%s\n' "$listing" | LC_ALL=C sort >"$1"
}

# prefix_save NAME: keeps a copy of the prefix as it is now, its registry
# on disk, to start from again with prefix_restore NAME.
prefix_save() {
  local copy="$KELO_RIG/prefixes/$E2E_NAME.$1"
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null; WINEPREFIX=$PREFIX wineserver -w
  rm -rf "$copy"; rig_copy_prefix "$PREFIX" "$copy" || { fail "cannot keep the prefix"; return 1; }
  E2E_SAVED+=("$copy")
  _prefix_serve
}
prefix_restore() {
  WINEPREFIX=$PREFIX wineserver -k 2>/dev/null; WINEPREFIX=$PREFIX wineserver -w
  rm -rf "$PREFIX"; rig_copy_prefix "$KELO_RIG/prefixes/$E2E_NAME.$1" "$PREFIX" || { fail "no kept prefix $1"; return 1; }
  _prefix_serve
}
_prefix_serve() {
  WINEPREFIX=$PREFIX wineserver -p </dev/null >/dev/null 2>&1
  "$KELO_WINE" cmd /c exit </dev/null >/dev/null 2>&1
}
E2E_SAVED=()
_e2e_remove_saved() { local p; for p in "${E2E_SAVED[@]}"; do rm -rf "$p"; done; }

# wizard_install [FOLDER]: from the wizard on screen, accepts the agreement
# and installs, into FOLDER when given, without starting the program.
wizard_install() {
  wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
  wizard_click $WIZ_RUN
  [ -n "${1:-}" ] && wizard_settext $WIZ_PATH "$1"
  wizard_click $WIZ_NEXT
}

# cancel_state FILE WINDOWS-FOLDER...: the state that the installer leaves
# when it is cancelled on the options step, here and now: its dump in FILE,
# the drive's listing in FILE.drive.
cancel_state() {
  local file=$1; shift
  start_installer en_US.UTF-8
  wizard_wait || { fail "cancel: the wizard did not appear"; return 1; }
  wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT; wizard_click $WIZ_CANCEL
  finish 60
  check "cancel: exit code" "$EXIT_CODE" 0
  state_dump "$file" "$@"
  drive_listing "$file.drive"
}

# boxes_to_the_end [SECONDS]: reads and answers (OK, Cancel to files held by
# other programs, or No to a question) every message box of the program started last until it ends; BOXES holds
# their messages in order, EXIT_CODE its exit code.
boxes_to_the_end() {
  local deadline=$((SECONDS + ${1:-300})) box message
  BOXES=()
  while kill -0 "$PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    box=$(robot box --timeout 2000 2>/dev/null) || continue
    message=$(field message "$box")
    [ -n "$message" ] || { sleep 0.3; continue; }  # not readable yet: again
    BOXES+=("$message")
    case ",$(field buttons "$box")," in
      *",$IDOK,"*) answer_box "$box" $IDOK ;;
      *",$IDCANCEL,"*) answer_box "$box" $IDCANCEL ;;
      *) answer_box "$box" $IDNO ;;
    esac
  done
  finish 30
}

# module_text KEY: the English module's text of KEY, its lines joined with
# "\r\n" as the robot prints a message; nothing when the module lacks it.
module_text() {
  awk -v key="[$(printf '%s' "$1" | tr 'A-Z' 'a-z')]" '
    found && /^$/ { exit }
    found { text = text (n++ ? "\\r\\n" : "") $0 }
    tolower($0) == key { found = 1 }
    END { printf "%s", text }' "$KELO_SOURCE/resources/language/english.lng.utf8"
}
# check_module_message WHAT MESSAGE KEY: MESSAGE is the module's text of KEY
# with its placeholders filled: every part of the text between them is in
# the message.
check_module_message() {
  local text part missing=""
  text=$(module_text "$3")
  [ -n "$text" ] || { fail "$1: the English module has no [$3] text; the message: [$2]"; return; }
  while IFS= read -r part; do
    [ -n "$part" ] || continue
    case "$2" in *"$part"*) ;; *) missing+="[$part]" ;; esac
  done < <(printf '%s\n' "$text" | sed 's/\\/\\\\/g; s/"/\\"/g; s/%[1-9]/\n/g; s/\\\\r\\\\n/\n/g')
  check "$1: the [$3] message (parts missing from [$2])" "$missing" ""
}

# older_installation: an installation of this version, made with the
# wizard's defaults (without starting the program), then changed to look
# like an older one, each part different from what a new run writes: the
# program files with other bytes (the same versions, so that no question
# is asked), the entry's values of an earlier version and one of the user's
# own, the user's own compatibility flags, links with other bytes, and the
# program's link in the user's Startup folder.
older_installation() {
  local dir f
  install_reading_folder en_US.UTF-8
  check "the first install" "$EXIT_CODE" 0
  dir="$(PROGRAM_FILES_UNIX)/Kelo"
  for f in "${PROGRAM_FILES[@]}"; do
    [ -f "$dir/$f" ] || fail "the first install left no $f"
    printf '\nan older build of %s\n' "$f" >>"$dir/$f"
  done
  reg_set "$UNINSTALL_KEY" DisplayVersion REG_SZ 2.8.5a.70 &&
    reg_set "$UNINSTALL_KEY" InstallDate REG_SZ 20240315 &&
    reg_set "$UNINSTALL_KEY" EstimatedSize REG_DWORD 1234 &&
    reg_set "$UNINSTALL_KEY" Comments REG_SZ "the user's own value" &&
    reg_set "$LAYERS_KEY" 'C:\Program Files\Kelo\Kelo.exe' REG_SZ '~ DisableNXShowUI HIGHDPIAWARE' ||
    fail "the older installation's registry values cannot be written"
  for f in "$(GROUP_UNIX)"/*.lnk "$(DESKTOP_UNIX)/Kelo.lnk"; do
    [ -f "$f" ] || fail "the first install left no $f"
    printf 'an older link' >>"$f"
  done
  [ -d "$(STARTUP_UNIX)" ] && cp "$(GROUP_UNIX)/Kelo.lnk" "$(STARTUP_UNIX)/Kelo.lnk" ||
    fail "no Startup link: no Startup folder"
}

# output_says TEXT [SECONDS]: waits until the program started last has
# printed TEXT; false when it has not in time.
output_says() {
  local i
  for i in $(seq 1 $(( ${2:-30} * 10 ))); do
    grep -q "$1" "$E2E_STDOUT" 2>/dev/null && return 0
    kill -0 "$PID" 2>/dev/null || { grep -q "$1" "$E2E_STDOUT" 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
}
# last_box: the message of the last box that boxes_to_the_end read.
last_box() { [ ${#BOXES[@]} -eq 0 ] || printf '%s' "${BOXES[${#BOXES[@]}-1]}"; }

# install_while_held WINDOWS-FILE [FOLDER]: installs through the wizard (into
# FOLDER when given) while another program holds FILE open, so that it can
# be neither replaced nor renamed; BOXES and EXIT_CODE as boxes_to_the_end
# leaves them.
install_while_held() {
  local holder
  BOXES=() EXIT_CODE=
  start en_US.UTF-8 "$KELO_BIN/hold_file.exe" "$1"
  holder=$PID
  if ! output_says holding; then
    fail "$1 is not held: $(cat "$E2E_STDOUT")"
  else
    start_installer en_US.UTF-8
    if wizard_wait; then wizard_install "${2:-}"; boxes_to_the_end 300; else fail "the wizard did not appear"; fi
  fi
  kill -KILL "$holder"; wait "$holder" 2>/dev/null
}

# check_held_box WHAT FILE: the run showed one box, the module's text of
# files held by other programs naming FILE (from the install folder on), and
# ended as a Cancel there ends it: exit code 2.
check_held_box() {
  check "$1: exit code: cancelled at the held files" "$EXIT_CODE" 2
  check "$1: one box" "${#BOXES[@]}" 1
  check_module_message "$1" "${BOXES[0]:-}" FilesHeld
  check_contains "$1: names the file" "${BOXES[0]:-}" "$2"
}

# check_undone_run WHAT FAILED KEY: the run showed the failure's box once
# (naming FAILED, a path or the start of one), then one last message, the
# module's text of KEY; exit code 2.
check_undone_run() {
  check "$1: exit code: the installation failed" "$EXIT_CODE" 2
  check_contains "$1: the first box is the failure's" "${BOXES[0]:-}" "Can't install file ${2//\\/\\\\}"
  check "$1: then one more box, the last" "${#BOXES[@]}" 2
  check_module_message "$1" "$(last_box)" "$3"
}
