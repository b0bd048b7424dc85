# A run over an older installation, killed just after it replaced Kelo.exe,
# whose next start cannot put the old Kelo.exe back: another program holds
# the new one open.  That start says that the interrupted installation could
# not be undone and shows no wizard; the new Kelo.exe, the old one kept
# aside, and the journal all stay.  Once the file is free, the
# start after it undoes the run (its one box), and at its wizard the machine
# is as a Cancel on the wizard would have left it, with nothing else of the
# cut-off run on the drive.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin recovery_held_file

kill_on=$KELO_OUT/kill_on
cc -O2 -o "$kill_on" "$KELO_SOURCE/tests/e2e/kill_on.c" || { fail "cannot build kill_on"; e2e_end; }
folder='C:\Program Files\Kelo'
dir="$(PROGRAM_FILES_UNIX)/Kelo"
journal="HKLM\\Software\\Q's\\Kelo Setup Journal"
state=$KELO_OUT/recovery_held_file

older_installation
cp "$dir/Kelo.exe" "$state.old-Kelo.exe"
cancel_state "$state.cancel" "$folder"
# where in the folder the old Kelo.exe is, whatever its name
old_program_kept() {
  local f
  for f in "$dir"/* "$dir"/.*; do [ -f "$f" ] && cmp -s "$f" "$state.old-Kelo.exe" && return 0; done
  return 1
}

start_own en_US.UTF-8 "${KELO_SETUP:-$KELO_BIN/KeloSetup.exe}"
installer=$PID
# killed as soon as the new Kelo.exe is in place (its old one aside)
"$kill_on" "$installer" "$dir/Kelo.exe" new 0 240 >"$state.kill_on" &
watcher=$!
if wizard_wait; then wizard_install; else fail "the wizard did not appear"; fi
wait "$watcher" || { fail "no kill: $(cat "$state.kill_on")"; kill -KILL "$installer" 2>/dev/null; }
wait "$installer" 2>/dev/null
echo "the kill: $(cat "$state.kill_on")"
check "cut off: Kelo.exe is the new one" "$(cmp -s "$dir/Kelo.exe" "$(PAYLOAD_DIR)/Kelo.exe" && echo new)" new
old_program_kept || fail "cut off: the old Kelo.exe is nowhere in the folder"
check "cut off: the journal is there" "$(reg_key_exists "$journal" && echo there)" there

start en_US.UTF-8 "$KELO_BIN/hold_file.exe" "$folder\\Kelo.exe"
holder=$PID
output_says holding || fail "Kelo.exe is not held: $(cat "$E2E_STDOUT")"
start_installer en_US.UTF-8
box=$(text_box 120000)
check_contains "held: the setup cannot undo the interrupted installation" "$(field message "$box")" \
  'An interrupted installation of Kelo could not be undone completely'
answer_box "$box" $IDOK
no_window_until_exit "held: no wizard after the box" --class TSetupForm
finish 60
check "held: exit code" "$EXIT_CODE" 0
kill -KILL "$holder"; wait "$holder" 2>/dev/null
check "held: the journal stays" "$(reg_key_exists "$journal" && echo there)" there
check "held: Kelo.exe is still the new one" "$(cmp -s "$dir/Kelo.exe" "$(PAYLOAD_DIR)/Kelo.exe" && echo new)" new
old_program_kept || fail "held: the old Kelo.exe is no longer kept"

# Free again: the next start undoes the run, says so once, then its wizard.
start_installer en_US.UTF-8
boxes_before_wizard
if wizard_wait 1000; then
  check "free: one box before the wizard" "${#before[@]}" 1
  check_module_message "free" "${before[0]:-}" InterruptedUndone
  state_dump "$state.free" "$folder"
  check_same_state "free: at the wizard, as a Cancel would have left it" "$state.cancel" "$state.free"
  drive_listing "$state.free.drive"
  check_same_state "free: nothing else of the cut-off run on the drive" "$state.cancel.drive" "$state.free.drive"
  check "free: the journal is gone" "$(reg_listing "$journal")" ""
  wizard_click $WIZ_CANCEL
  finish 30
else
  fail "free: the wizard did not appear (boxes: ${before[*]})"
fi
e2e_end
