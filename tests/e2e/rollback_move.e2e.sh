# A move of an older installation to another folder that fails: the new
# folder already holds a copy of the last program file, which another
# program holds open, so that everything else of the run is done when the
# failure comes.  Afterwards the machine is as a Cancel on the wizard would
# have left it: the old installation complete and unchanged (its files,
# entry, links, compatibility mark and the user's Startup link, which the
# run had removed, back), the new folder as it was (that one file), the new
# folder's mark and links gone; nothing else of the run on the drive.  One
# failure box, then one message that the previous installation was kept;
# exit code 2.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin rollback_move

older_installation
old='C:\Program Files\Kelo' new='C:\Apps\Kelo'
mkdir -p "$(c_drive)/Apps/Kelo"
# an older copy (the same version: no question), so that it must be replaced
{ cat "$(PAYLOAD_DIR)/kenb.3bs"; printf '\nan older build\n'; } >"$(c_drive)/Apps/Kelo/kenb.3bs"
prefix_save older
state=$KELO_OUT/rollback_move
cancel_state "$state.cancel" "$old" "$new"

prefix_restore older
start en_US.UTF-8 "$KELO_BIN/hold_file.exe" "$new\\kenb.3bs"
holder=$PID
output_says holding || fail "not held: $(cat "$E2E_STDOUT")"
start_installer en_US.UTF-8
if wizard_wait; then
  wizard_install "$new"
  boxes_to_the_end 300
else
  fail "the wizard did not appear"
fi
kill -KILL "$holder"; wait "$holder" 2>/dev/null

check "exit code: the installation failed" "$EXIT_CODE" 2
check_contains "the first box is the file's" "${BOXES[0]:-}" "Can't install file C:\\\\Apps\\\\Kelo\\\\kenb.3bs"
check "then one more box, the last" "${#BOXES[@]}" 2
check_module_message "the final message" "$(last_box)" InstallRolledBack
state_dump "$state.after" "$old" "$new"
check_same_state "as a Cancel would have left it" "$state.cancel" "$state.after"
drive_listing "$state.after.drive"
check_same_state "nothing else of the run on the drive" "$state.cancel.drive" "$state.after.drive"
e2e_end
