# One run at a time.  An upgrade waits at the older-file question; a second
# KeloSetup.exe started then shows its one box and ends with code 3, with
# no wizard and nothing of the first run undone; the uninstaller started
# from the entry says so in its words and ends with code 6; the first run,
# answered Yes, completes with every file the installer's and no stray
# file.  Two setups started at once: exactly one wizard, the other's box and
# code.  The lock's global name made first by a program of no rights (Wine
# has no private namespaces): the setup refuses with a box, code 1.  The old
# folder's "silentcurdir" waits while a run holds the lock, then empties it.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin one_run

dir="$(PROGRAM_FILES_UNIX)/Kelo"
install_with_defaults en_US.UTF-8
check "first install" "$EXIT_CODE" 0
printf '\xff' | dd of="$dir/keac.3bs" bs=1 seek=6 conv=notrunc status=none  # a newer installed bank

start_installer en_US.UTF-8
first=$PID
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT; wizard_click $WIZ_NEXT
question=$(robot box --title "Sound Question" --timeout 120000)
check_contains "the first run asks" "$(field message "$question")" keac.3bs

start_installer en_US.UTF-8
box=$(robot box --title Kelo --timeout 120000)
check_contains "a second setup: its box" "$(field message "$box")" "is already running"
answer_box "$box" $IDOK
finish 60
check "a second setup: exit code" "$EXIT_CODE" 3
check "a second setup: no second wizard" "$(robot windows --class TSetupForm | wc -l)" 0
check "the first run's journal is still there" "$(reg_key_exists "HKLM\\Software\\Q's\\Kelo Setup Journal" && echo there)" there

start_uninstaller en_US.UTF-8
box=$(robot box --title Kelo --timeout 120000)
check_module_message "the uninstaller while a setup runs" "$(field message "$box")" UninstallSetupRunning
answer_box "$box" $IDOK
finish 60
check "the uninstaller: exit code" "$EXIT_CODE" 6

PID=$first
answer_box "$question" $IDYES
boxes_to_the_end 300
check "the first run: exit code" "$EXIT_CODE" 0
check_contains "the first run completes" "$(last_box)" 'is now installed.'
for f in "${PROGRAM_FILES[@]}"; do
  check "$f is the installer's" "$(cmp -s "$(PAYLOAD_DIR)/$f" "$dir/$f" && echo same)" same
done
check "no stray file" "$(find "$dir" -name '~*' | wc -l)" 0

# Two at once: one wizard; the other ends with its box.
start_installer en_US.UTF-8; one=$PID
start_installer en_US.UTF-8; two=$PID
box=$(robot box --title Kelo --timeout 120000)
check_contains "two at once: one box" "$(field message "$box")" "is already running"
answer_box "$box" $IDOK
wizard_wait || fail "two at once: no wizard"
check "two at once: one wizard" "$(robot windows --class TSetupForm | wc -l)" 1
codes=""
for PID in $one $two; do
  kill -0 "$PID" 2>/dev/null && continue
  finish 10; codes+="$EXIT_CODE "
done
check "two at once: the other's exit code" "$codes" "3 "
wizard_click $WIZ_CANCEL
for PID in $one $two; do kill -0 "$PID" 2>/dev/null && finish 60; done

# The name made first by another program.
start en_US.UTF-8 "$KELO_BIN/squat_lock.exe"; squatter=$PID
output_says squatting || fail "the name is not made: $(cat "$E2E_STDOUT")"
start_installer en_US.UTF-8
box=$(robot box --title Kelo --timeout 120000)
check_contains "a squatted name: the setup's box" "$(field message "$box")" "Another program has taken the name"
answer_box "$box" $IDOK
finish 60
check "a squatted name: exit code" "$EXIT_CODE" 1
kill -KILL "$squatter"; wait "$squatter" 2>/dev/null

# "silentcurdir" in a folder that is no longer the installation waits while
# a run holds the lock, then removes the program files.
old="$(c_drive)/OldKelo"
cp -r "$dir" "$old"
# The control: with no run holding the lock, the same uninstaller in a copy
# removes its program files; twice the time that took is how long one that
# did not wait would need, so the wait below can be seen to hold.
control="$(c_drive)/ControlKelo"
cp -r "$dir" "$control"
began=$(date +%s)
start en_US.UTF-8 "$control/uninstall.exe" silentcurdir
check "the control: the program files go without a run" "$(gone_within 60 "$control/Kelo.exe" && echo gone)" gone
took=$(($(date +%s) - began + 1))
finish 60
check "the control: exit code" "$EXIT_CODE" 0
start en_US.UTF-8 "$KELO_BIN/hold_lock.exe"; holder=$PID
output_says holding || fail "the lock is not held: $(cat "$E2E_STDOUT")"
start en_US.UTF-8 "$old/uninstall.exe" silentcurdir
# Not gone within twice the control's time: the uninstaller waits.
gone_within $((2 * took)) "$old/Kelo.exe" && fail "silentcurdir removed files while a run held the lock"
check "silentcurdir waits while a run holds the lock" "$(kill -0 "$PID" 2>/dev/null && [ -f "$old/Kelo.exe" ] && echo waiting)" waiting
kill -KILL "$holder"; wait "$holder" 2>/dev/null
finish 120
check "silentcurdir: exit code once the run has ended" "$EXIT_CODE" 0
check "silentcurdir: the old program files are gone" "$(gone_within 60 "$old/Kelo.exe" && echo gone)" gone
e2e_end
