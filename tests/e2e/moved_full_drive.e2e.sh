# A move of the installation to a drive where no file fits: a tmpfs as drive
# K: with bytes to spare, so that the options step accepts it, but room for
# no more than its folders (three inodes: the drive, "Kelo" and "language"),
# so that every file fails as on a full disk.  The first file gets its one
# failure box, no other file is tried, and one message names it and says
# that the previous installation was kept.  The working installation in the
# old folder stays whole: its files byte for byte, its entry and its
# Start-menu group; the new folder is gone; neither its uninstaller nor the
# program is started, and the exit code says the installation failed.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin moved_full_drive

# Mode 755: only its owner, the user that runs Wine, may change the drive's
# root (a tmpfs is 1777 otherwise, which Wine reads as a root that anyone
# may empty, and the options step refuses such a drive).
tmpfs=$KELO_OUT/moved_full_drive.tmpfs
mkdir -p "$tmpfs"
mount -t tmpfs -o mode=755,size=256m,nr_inodes=3 tmpfs "$tmpfs" || { fail "a tmpfs cannot be mounted here (needs root)"; e2e_end; }
trap 'umount "$tmpfs"; _e2e_cleanup' EXIT
ln -sfn "$tmpfs" "$PREFIX/dosdevices/k:"

install_with_defaults en_US.UTF-8
check "first install" "$EXIT_CODE" 0
old="$(PROGRAM_FILES_UNIX)/Kelo"
group="$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelo"
# The stand-ins' records work: the first install started the program.
standin_started Kelo.exe 60
check "the first install started the program" \
  "$(tr -d '\r' <"$(STANDIN_LOG_UNIX)" | cut -f1)" 'C:\Program Files\Kelo\Kelo.exe'
rm -f "$(STANDIN_LOG_UNIX)"
snapshot() { (cd "$old" && find . -type f -print0 | sort -z | xargs -0 sha256sum) 2>&1; }

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
# The old folder's uninstaller becomes a stand-in that records any start of
# it (preparation has put the real one in by the time the wizard is up).
cp "$KELO_BIN/../payload/soundon.exe" "$old/uninstall.exe" || fail "no stand-in uninstaller"
before=$(snapshot)
check "the old installation's files are listed" "$(printf '%s\n' "$before" | grep -c ' ./Kelo.exe$')" 1
links_before=$(ls "$group" 2>&1)
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
wizard_settext $WIZ_PATH 'K:\Kelo'
wizard_click $WIZ_NEXT

# Every box up to the final one: the files' boxes, each file once.
failed=() final=""
for i in $(seq 1 60); do
  box=$(robot box --timeout 60000) || { fail "no further box after ${#failed[@]} file boxes"; break; }
  message=$(field message "$box")
  answer_box "$box" 1
  case $message in
    "Can't install file K:\\\\Kelo\\\\"*) failed+=("${message#Can\'t install file }") ;;
    *) final=$message; final_caption=$(field caption "$box"); break ;;
  esac
done
finish 60
check "exit code: the installation failed" "$EXIT_CODE" 2
check "one file box, for the first file" "${failed[*]}" 'K:\\Kelo\\language\\!codes.lng'
check "final message: caption" "$final_caption" Kelo
check_contains "final message: names the file" "$final" 'K:\\Kelo\\language\\!codes.lng'
case $final in *"is now installed"*) fail "a success message" ;; esac
check "the new folder is gone" "$(ls -A "$tmpfs" && echo listed)" listed

check "the old installation's files are as they were" "$(snapshot)" "$before"
check "its Start-menu group is as it was" "$(ls "$group" 2>&1)" "$links_before"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo'
check "the entry still names the old folder" "$(reg_value "$key" InstallLocation)" 'C:\Program Files\Kelo'
check "its uninstaller too" "$(reg_value "$key" UninstallString)" '"C:\Program Files\Kelo\uninstall.exe"'
standins_settled || fail "the control stand-in did not record its start"
check "nothing was started (no uninstaller, no program)" \
  "$([ -e "$(STANDIN_LOG_UNIX)" ] && tr -d '\r' <"$(STANDIN_LOG_UNIX)" || echo none)" none
e2e_end
