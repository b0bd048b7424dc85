# A file of the installation stays in use while the uninstaller runs (held
# open by a process that is not the program, so asking the program to quit
# does not free it).  The uninstaller names the file and lets the user try
# again or leave it: tried again once the file is free, everything goes;
# left, everything else goes and the file is named as not removed.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin uninstall_in_use
dir="$(PROGRAM_FILES_UNIX)/Kelo"

# hold FILE: another process keeps the file open; sets HOLDER.
hold() {
  start en_US.UTF-8 "$KELO_BIN/hold_file.exe" "$1"
  HOLDER=$PID
  local i
  for i in $(seq 1 300); do grep -q holding "$E2E_STDOUT" && return 0; sleep 0.1; done
  fail "the file is not held: $(cat "$E2E_STDOUT")"
}
release() { kill "$HOLDER" 2>/dev/null; wait "$HOLDER" 2>/dev/null; }
busy_text='These files are in use and cannot be removed:\r\nbass.dll\r\nClose Kelo and try again, or cancel to leave them in place.'

# until_in_use WHAT: installs, holds bass.dll, starts the uninstaller and
# says yes; leaves the box that follows in $box and the uninstaller's
# process in $uninstaller.
until_in_use() {
  install_with_defaults en_US.UTF-8
  check "$1: install" "$EXIT_CODE" 0
  hold 'C:\Program Files\Kelo\bass.dll'
  start_uninstaller en_US.UTF-8
  uninstaller=$PID
  box=$(text_box 60000)
  answer_box "$box" $IDYES
  box=$(text_box 60000)
}

# Tried again once the file is free.
until_in_use "try again"
screenshot uninstall-en-in-use
check "in use: the file is named" "$(field message "$box")" "$busy_text"
check "in use: try again or cancel" "$(field buttons "$box")" "4,2"
answer_box "$box" $IDRETRY
box=$(text_box 60000)
check "still in use: asked again" "$(field message "$box")" "$busy_text"
release
answer_box "$box" $IDRETRY
box=$(text_box 60000)
check "freed: all removed" "$(field message "$box")" 'Kelo has been removed from your computer.'
answer_box "$box" $IDOK
PID=$uninstaller; finish 60
check "freed: exit code" "$EXIT_CODE" 0
gone_within 30 "$dir" || fail "the folder is still there: $(cd "$dir" && find . | tr '\n' ' ')"

# Left in place.
until_in_use "leave"
check "in use again: the file is named" "$(field message "$box")" "$busy_text"
answer_box "$box" $IDCANCEL
box=$(text_box 60000)
check "left: named as not removed" "$(field message "$box")" 'Kelo has been removed from your computer.\r\n\r\nThese files could not be removed:\r\nbass.dll'
answer_box "$box" $IDOK
PID=$uninstaller; finish 60
check "left: exit code" "$EXIT_CODE" 1
gone_within 30 "$dir/uninstall.exe" || fail "the uninstaller did not remove itself"
check "left: only the file in use stays" "$(cd "$dir" && find . | sort | tr '\n' ' ')" ". ./bass.dll "
subkeys=$(reg_subkeys 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall') || fail "the uninstall entries cannot be listed"
check "left: the entry is gone all the same" "$(printf '%s\n' "$subkeys" | grep -cx Kelo)" 0
release
e2e_end
