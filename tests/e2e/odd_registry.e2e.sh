# Registry values of the wrong type or form: each is taken as absent, the
# defaults apply and the installation goes on, on this run and the next.
#  - a REG_DWORD UninstallString in the product's uninstall entry;
#  - a REG_DWORD ProgramFilesDir (in the native view, which the installer
#    reads on 64-bit Windows);
#  - no Programs folder at all: the Start-menu links are left out, the user
#    is told once, and no "Kelo" folder appears in the current folder.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin odd_registry

windows_key='HKLM\Software\Microsoft\Windows\CurrentVersion'
no_link_folder="Windows does not say where the Start menu or desktop folder is, so some shortcuts were not created. The program works without them."

# Two runs: the first installs, the second (same prefix) must start as well.
install_twice() {  # WHAT
  local run
  for run in first second; do
    install_reading_folder en_US.UTF-8
    check "$1, $run run: exit code" "$EXIT_CODE" 0
    check "$1, $run run: the default folder" "$PROPOSED" 'C:\\Program Files\\Kelo\\'
    check_contains "$1, $run run: done" "$(field message "$COMPLETION")" "is now installed"
    [ -f "$(PROGRAM_FILES_UNIX)/Kelo/Kelo.exe" ] || fail "$1, $run run: Kelo.exe is not installed"
  done
}

reg_set "$UNINSTALL_KEY" UninstallString REG_DWORD 7
check "the damaged entry is in place" "$(reg_value "$UNINSTALL_KEY" UninstallString)" 0x7
install_twice "REG_DWORD UninstallString"
check "the entry is a string again" "$(reg_value "$UNINSTALL_KEY" UninstallString)" \
  '"C:\Program Files\Kelo\uninstall.exe"'

e2e_reset
reg_set "$windows_key" ProgramFilesDir REG_DWORD 7
check "the damaged ProgramFilesDir is in place" "$(reg_value "$windows_key" ProgramFilesDir)" 0x7
install_twice "REG_DWORD ProgramFilesDir"

e2e_reset
user_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
common_folders='HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
"$KELO_WINE" reg delete "$user_folders" /v Programs /f /reg:64 >/dev/null 2>&1 ||
  fail "the user's Programs value cannot be deleted"
"$KELO_WINE" reg delete "$common_folders" /v "Common Programs" /f /reg:64 >/dev/null 2>&1 ||
  fail "the Common Programs value cannot be deleted"
listing=$(reg_listing "$user_folders") || fail "the user's shell folders cannot be listed"
check "no user Programs value" "$(listed "$listing" Programs)" ""
check_contains "the other values stay" "$listing" Desktop
workdir=$(mktemp -d)
(
  cd "$workdir" || exit 1
  start_installer en_US.UTF-8
  wizard_wait || { fail "the wizard did not appear"; exit 1; }
  wizard_click $WIZ_LICENCE
  wizard_click $WIZ_NEXT
  wizard_click $WIZ_RUN
  wizard_click $WIZ_NEXT
  box=$(text_box 120000)
  screenshot odd-registry-no-programs
  check "no Programs folder: the user is told" "$(field message "$box")" "$no_link_folder"
  answer_box "$box" $IDOK
  box=$(text_box 60000)
  check_contains "no Programs folder: then done" "$(field message "$box")" "is now installed"
  answer_box "$box" $IDOK
  finish 60
  check "no Programs folder: exit code" "$EXIT_CODE" 0
)
check "nothing made in the current folder" "$(ls -A "$workdir")" ""
rm -rf "$workdir"
[ -f "$(PROGRAM_FILES_UNIX)/Kelo/Kelo.exe" ] || fail "no Programs folder: Kelo.exe is not installed"
desktop_link=$(find "$(c_drive)/users" -ipath '*desktop*' -iname 'Kelo.lnk' 2>/dev/null)
[ -n "$desktop_link" ] && echo "ok: the desktop link is still made" || fail "no desktop link"
e2e_end
