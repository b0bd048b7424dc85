# A first installation onto a drive that fills up during the program files:
# a tmpfs as drive K: with bytes to spare, so that the options step accepts
# it, but room for no more than its folders, the seventeen language modules
# and five program files (25 inodes: the drive, "Kelo", "language" and 22
# files), so that the sixth program file fails as on a full disk.  Nothing
# of the run remains, on K: or anywhere else: no program file, language
# module, entry, link or mark; the machine is as a Cancel on the wizard
# would have left it.  One failure box, then one message that nothing was
# changed; exit code 2.  Skipped when not run as root (only root mounts a
# tmpfs); as root a mount that fails fails the scenario.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin rollback_full_drive

# Mode 755: only its owner, the user that runs Wine, may change the drive's
# root (a tmpfs is 1777 otherwise, which Wine reads as a root that anyone
# may empty, and the options step refuses such a drive).
tmpfs=$KELO_OUT/rollback_full_drive.tmpfs
mkdir -p "$tmpfs"
mount_tmpfs "$tmpfs" mode=755,size=64m,nr_inodes=25 "the full drive" || e2e_end
trap 'umount "$tmpfs"; _e2e_cleanup' EXIT
ln -sfn "$tmpfs" "$PREFIX/dosdevices/k:"
folders=('C:\Program Files\Kelo' 'K:\Kelo')
state=$KELO_OUT/rollback_full_drive
cancel_state "$state.cancel" "${folders[@]}"

start_installer en_US.UTF-8
if wizard_wait; then
  wizard_install 'K:\Kelo'
  boxes_to_the_end 300
else
  fail "the wizard did not appear"
fi
check_undone_run "the first installation" 'K:\Kelo\' InstallNotChanged
state_dump "$state.after" "${folders[@]}"
check_same_state "as a Cancel would have left it" "$state.cancel" "$state.after"
drive_listing "$state.after.drive"
check_same_state "nothing else of the run on C:" "$state.cancel.drive" "$state.after.drive"
on_k=$(cd "$tmpfs" && find . -mindepth 1) || fail "K: cannot be listed"
check "nothing of the run on K:" "$(printf '%s' "$on_k" | LC_ALL=C sort | tr '\n' ' ')" ""
e2e_end
