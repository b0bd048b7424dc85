# A move of an older installation to another folder whose copy of the last
# program file another program holds open: the setup names it before it
# changes anything, and a Cancel there leaves the machine as a Cancel on
# the wizard would have left it: the old installation complete and
# unchanged (its files, entry, links, compatibility mark and the user's
# Startup link), the new folder as it was (that one file); nothing else of
# the run on the drive.  One box; exit code 2.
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
check_held_box "the move" kenb.3bs
state_dump "$state.after" "$old" "$new"
check_same_state "as a Cancel would have left it" "$state.cancel" "$state.after"
drive_listing "$state.after.drive"
check_same_state "nothing else of the run on the drive" "$state.cancel.drive" "$state.after.drive"
e2e_end
