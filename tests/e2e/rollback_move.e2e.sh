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
install_while_held "$new\\kenb.3bs" "$new"
check_undone_run "the move" "$new\\kenb.3bs" InstallRolledBack
state_dump "$state.after" "$old" "$new"
check_same_state "as a Cancel would have left it" "$state.cancel" "$state.after"
drive_listing "$state.after.drive"
check_same_state "nothing else of the run on the drive" "$state.cancel.drive" "$state.after.drive"
e2e_end
