# An upgrade in the same folder over an older installation while another
# program holds one program file open: the first, a middle and the last of
# them.  Before anything changes the setup names the file in one box, with
# Retry and Cancel.  Cancel: the machine is as a Cancel on the wizard would
# have left it (measured: that run's state is taken first, over the same
# installation), the folder byte for byte, the entry's values in both
# registry views, the links, the marks and the user's Startup link, and
# nothing else on the drive; exit code 2.  Retry once the other program has
# let go: the upgrade completes.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin held_file

older_installation
prefix_save older
folder='C:\Program Files\Kelo'
state=$KELO_OUT/held_file
cancel_state "$state.cancel" "$folder"

for held in bass.dll Kelo.exe kenb.3bs; do
  prefix_restore older
  install_while_held "$folder\\$held"
  check_held_box "$held" "$held"
  state_dump "$state.$held" "$folder"
  check_same_state "$held: as a Cancel would have left it" "$state.cancel" "$state.$held"
  drive_listing "$state.$held.drive"
  check_same_state "$held: nothing else of the run on the drive" "$state.cancel.drive" "$state.$held.drive"
done

# Retry after the other program has closed the file: the upgrade goes on.
prefix_restore older
start en_US.UTF-8 "$KELO_BIN/hold_file.exe" "$folder\\Kelo.exe"
holder=$PID
output_says holding || fail "Kelo.exe is not held: $(cat "$E2E_STDOUT")"
start_installer en_US.UTF-8
wizard_wait || { fail "retry: the wizard did not appear"; e2e_end; }
wizard_install
box=$(text_box 120000)
check_module_message "retry: the held file's box" "$(field message "$box")" FilesHeld
check "retry: Retry and Cancel" "$(field buttons "$box" | tr ',' '\n' | sort -n | tr '\n' ' ')" "2 4 "
screenshot held-file
kill -KILL "$holder"; wait "$holder" 2>/dev/null
answer_box "$box" $IDRETRY
boxes_to_the_end 300
check "retry: exit code" "$EXIT_CODE" 0
check_contains "retry: the installation completes" "$(last_box)" 'is now installed.'
dir="$(PROGRAM_FILES_UNIX)/Kelo"
for f in bass.dll Kelo.exe kenb.3bs; do
  check "retry: $f is the carried one" "$(cmp -s "$(PAYLOAD_DIR)/$f" "$dir/$f" && echo same)" same
done
check "retry: no stray file" "$(find "$dir" -name '~*' | wc -l)" 0
e2e_end
