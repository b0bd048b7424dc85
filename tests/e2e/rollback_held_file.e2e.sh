# An upgrade in the same folder over an older installation, where one
# program file cannot be replaced because another program holds it open:
# the first, a middle and the last of them.  Afterwards the machine is as a
# Cancel on the wizard would have left it (measured: that run's state is
# taken first, over the same installation): the folder byte for byte, the
# entry's values in both registry views, the links, the compatibility mark
# and the user's Startup link; nothing else is left on the drive, no "~"
# copy, backup or journal.  The file's failure box is shown once, then one
# message says that the installation could not be completed and that the
# previous installation was kept; exit code 2.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin rollback_held_file

older_installation
prefix_save older
folder='C:\Program Files\Kelo'
state=$KELO_OUT/rollback_held_file
cancel_state "$state.cancel" "$folder"

for held in bass.dll Kelo.exe kenb.3bs; do
  prefix_restore older
  install_while_held "$folder\\$held"
  check_undone_run "$held" "$folder\\$held" InstallRolledBack
  state_dump "$state.$held" "$folder"
  check_same_state "$held: as a Cancel would have left it" "$state.cancel" "$state.$held"
  drive_listing "$state.$held.drive"
  check_same_state "$held: nothing else of the run on the drive" "$state.cancel.drive" "$state.$held.drive"
done
e2e_end
