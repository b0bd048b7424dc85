# An upgrade whose desktop link cannot be made over the one that is there:
# the all-users desktop is a tmpfs whose every inode is taken, so that the
# old Kelo.lnk can be renamed aside (no new inode) but no new link can be
# written.  The old link is put back byte for byte and no backup of it is
# left; the installation completes all the same, and the warning names the
# link.  Skipped when not run as root (only root mounts a tmpfs).
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin link_put_back

install_with_defaults en_US.UTF-8
check "the first install" "$EXIT_CODE" 0
desktop=$(DESKTOP_UNIX)
[ -f "$desktop/Kelo.lnk" ] || fail "the first install made no desktop link"
printf 'an older link' >>"$desktop/Kelo.lnk"
cp "$desktop/Kelo.lnk" "$KELO_OUT/link_put_back.old.lnk"

tmpfs=$KELO_OUT/link_put_back.tmpfs
mkdir -p "$tmpfs"
# One inode for the drive's root and one for each thing on the desktop.
inodes=$(( 1 + $(find "$desktop" -mindepth 1 | wc -l) ))
mount_tmpfs "$tmpfs" "size=1m,nr_inodes=$inodes" "full desktop" || e2e_end
trap 'umount "$tmpfs"; _e2e_cleanup' EXIT
cp -a "$desktop/." "$tmpfs/" && rm -rf "$desktop" && ln -s "$tmpfs" "$desktop" ||
  fail "the desktop cannot be moved onto the tmpfs"
# the positive control: nothing more can be made there
( : >"$tmpfs/control" ) 2>/dev/null && { rm -f "$tmpfs/control"; fail "the desktop's tmpfs still takes a file"; }

start_installer en_US.UTF-8
if wizard_wait; then wizard_install; boxes_to_the_end 300; else fail "the wizard did not appear"; fi
check "exit code" "$EXIT_CODE" 0
check "two boxes: the link's warning, then the last" "${#BOXES[@]}" 2
check_module_message "the warning" "${BOXES[0]:-}" ShortcutsFailed
check_contains "the warning names the link" "${BOXES[0]:-}" 'C:\\users\\Public\\Desktop\\Kelo.lnk'
check_contains "completed" "$(last_box)" 'is now installed.'
check "the old link is back, byte for byte" \
  "$(cmp -s "$desktop/Kelo.lnk" "$KELO_OUT/link_put_back.old.lnk" && echo same || echo different)" same
check "nothing else on the desktop" "$(ls -A "$tmpfs")" Kelo.lnk
e2e_end
