# The shipped 32-bit installer on 64-bit Windows: what a 32-bit process
# sees of the registry and the file system is redirected, and the installer
# must still read and write the native view where the description of the
# system says it is 64-bit.  (Run against the x64 build, these checks would
# prove nothing: the scenario insists on a 32-bit KeloSetup.exe.)
#   - Windows 7 x64: the native "Program Files" is proposed and used, and
#     the uninstall entry and the compatibility mark land in the 64-bit view
#     with nothing under WOW6432Node; settings under .DEFAULT older than the
#     user's are not carried over.
#   - An earlier installation registered only under WOW6432Node is proposed.
#   - Server 2003 x64, whose description says "x64" rather than "64-bit",
#     takes the 32-bit branch: "Program Files (x86)", the entry under
#     WOW6432Node, the server's service program, and the unconditional
#     carry-over of settings of a system before Vista.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin wow64

if ! objdump -f "$KELO_BIN/KeloSetup.exe" 2>/dev/null | grep -q 'file format pei-i386'; then
  fail "KeloSetup.exe is not the 32-bit build"; e2e_end
fi

uninstall_key=$UNINSTALL_KEY layers_key=$LAYERS_KEY
user_key='HKCU\Software\Q'"'"'s\Kelo'
default_key='HKU\.DEFAULT\Software\Q'"'"'s\Kelo'

# Settings under .DEFAULT, then newer ones of the user's own: only a system
# before Vista carries the older .DEFAULT copy over.
older_default_settings() {
  reg_set "$default_key" Volume REG_DWORD 7 || fail "cannot write $default_key"
  write_until_newer "$user_key" "$default_key" reg_set "$user_key" Volume REG_DWORD 3
}

echo "--- Windows 7 x64, without a desktop shortcut"
older_default_settings
install_reading_folder en_US.UTF-8 no-desktop
check "exit code" "$EXIT_CODE" 0
check "the native Program Files is proposed" "$PROPOSED" 'C:\\Program Files\\Kelo\\'
check_contains "the final message" "$COMPLETION" "installed"
native="$(c_drive)/Program Files/Kelo"
check "the program lands in the native Program Files" \
  "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$native/Kelo.exe" && echo same)" same
check "nothing lands in Program Files (x86)" "$([ -e "$(c_drive)/Program Files (x86)/Kelo" ] && echo present)" ""
check "the Start-menu links are made" "$(ls "$(GROUP_UNIX)" 2>&1 | tr '\n' '|')" 'Kelo.lnk|Uninstall the program.lnk|'
desktop=$(ls -A "$(DESKTOP_UNIX)") || fail "the all-users desktop cannot be listed"
check "no desktop link when its box was unchecked" "$(printf '%s\n' "$desktop" | grep -ci '^kelo')" 0

entry64=$(reg_listing "$uninstall_key" 64)
check "the entry is in the 64-bit view" "$(listed "$entry64" UninstallString)" '"C:\Program Files\Kelo\uninstall.exe"'
check "no entry under WOW6432Node" "$(reg_listing "$uninstall_key" 32)" ""

marks64=$(reg_listing "$layers_key" 64)
check "the compatibility mark is in the 64-bit view" "$(listed "$marks64" 'C:\\Program Files\\Kelo\\Kelo.exe')" DisableNXShowUI
check "no compatibility mark under WOW6432Node" "$(reg_listing "$layers_key" 32 | grep -ci kelo)" 0
check "older .DEFAULT settings are not carried over on Vista and later" "$(reg_value "$user_key" Volume)" 0x3
check "the stale .DEFAULT copy is deleted all the same" "$(reg_listing "$default_key")" ""

echo "--- an earlier installation known only to the 32-bit branch"
e2e_reset
"$KELO_WINE" reg add "$uninstall_key" /v UninstallString /d 'C:\Program Files (x86)\Kelo Old\uninstall.exe' \
  /f /reg:32 </dev/null >/dev/null 2>&1 || fail "could not write the 32-bit entry"
start_installer en_US.UTF-8
wizard_wait || fail "the wizard did not appear"
wizard_click $WIZ_LICENCE
wizard_click $WIZ_NEXT
check "its folder is proposed" "$(control_field "$(wizard_dump)" $WIZ_PATH text)" 'C:\\Program Files (x86)\\Kelo Old\\'
wizard_click $WIZ_CANCEL
finish 30
check "exit code after Cancel" "$EXIT_CODE" 0

echo "--- Server 2003 x64"
e2e_reset
set_windows_version win2003 || fail "winecfg refused win2003"
older_default_settings
install_reading_folder en_US.UTF-8
check "exit code" "$EXIT_CODE" 0
check "the 32-bit Program Files is proposed" "$PROPOSED" 'C:\\Program Files (x86)\\Kelo\\'
x86="$(c_drive)/Program Files (x86)/Kelo"
check "the program lands in Program Files (x86)" \
  "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$x86/Kelo.exe" && echo same)" same
check "the server's service program is installed" \
  "$(cmp -s "$KELO_BIN/../payload/kesrvc.exe" "$x86/kesrvc.exe" && echo same)" same
check "the entry is under WOW6432Node" "$(listed "$(reg_listing "$uninstall_key" 32)" UninstallString)" \
  '"C:\Program Files (x86)\Kelo\uninstall.exe"'
check "no entry in the 64-bit branch" "$(reg_listing "$uninstall_key" 64)" ""
check "settings are carried over before Vista, whatever their age" "$(reg_value "$user_key" Volume)" 0x7

e2e_end
