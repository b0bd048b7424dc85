# A first install in an English locale with every default: the agreement
# must be accepted before Next works, the options keep their defaults, and
# the installer leaves the program files, the uninstall entry and the
# shortcuts behind, says so, and starts the program in its folder.  The
# program's link in the user's Startup folder is removed; the user's other
# links there stay.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin install_first_en

startup=$(STARTUP_UNIX)
mkdir -p "$startup" && printf 'a link' >"$startup/Kelo.lnk" && printf 'a link' >"$startup/Other.lnk" ||
  fail "the Startup links cannot be made"

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
dump=$(wizard_dump)
screenshot wizard-en-agreement
check "agreement step: Next is disabled" "$(control_field "$dump" $WIZ_NEXT enabled)" 0
check "agreement step: the box is not checked" "$(control_field "$dump" $WIZ_LICENCE checked)" 0
check "agreement step: Next reads Next" "$(control_field "$dump" $WIZ_NEXT text)" Next
check "agreement step: Cancel reads Cancel" "$(control_field "$dump" $WIZ_CANCEL text)" Cancel

wizard_click $WIZ_LICENCE
dump=$(wizard_dump)
check "accepted: Next is enabled" "$(control_field "$dump" $WIZ_NEXT enabled)" 1
wizard_click $WIZ_NEXT
dump=$(wizard_dump)
screenshot wizard-en-options
check "options: the default folder" "$(control_field "$dump" $WIZ_PATH text)" 'C:\\Program Files\\Kelo\\'
check "options: desktop shortcut on" "$(control_field "$dump" $WIZ_DESKTOP checked)" 1
check "options: run afterwards on" "$(control_field "$dump" $WIZ_RUN checked)" 1

wizard_click $WIZ_NEXT
wizard_gone 20000 || fail "the wizard did not close"
# The program files go in under the progress window.
progress=$(robot wait --class PlainWindow --timeout 20000)
screenshot wizard-en-progress
check_contains "the progress window shows" "$progress" 'text="Files copying...'
box=$(robot box --timeout 120000)
screenshot wizard-en-done
check "completion: caption" "$(field caption "$box")" Kelo
check_contains "completion: names the program and version" "$(field message "$box")" 'Kelo 2.8.6d.84\r\n'
check_contains "completion: says it is installed" "$(field message "$box")" 'is now installed.'
answer_box "$box" 1
finish 60
check "exit code" "$EXIT_CODE" 0

# The files, byte for byte as carried.
dir="$(PROGRAM_FILES_UNIX)/Kelo"
for f in bass.dll bassflac.dll basswma.dll uninstall.exe soundon.exe Kelo.exe \
         keac.3bs keda.3bs kedw.cok kena.3bs kenb.3bs; do
  check "file $f installed as carried" "$(cmp -s "$KELO_BIN/../payload/$f" "$dir/$f" && echo same)" same
done
check "no service program on a workstation" "$([ -e "$dir/kesrvc.exe" ] && echo present)" ""
check "17 files in the language folder" "$(ls "$dir/language" | wc -l)" 17
check "the reference list is !codes.lng" "$(cmp -s "$KELO_BIN/../payload/codes.lng" "$dir/language/!codes.lng" && echo same)" same
check "no temporary copies left" "$(find "$dir" -name '~*' 2>&1; echo "find=$?")" "find=0"

# The uninstall entry.
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo'
check "entry: DisplayName" "$(reg_value "$key" DisplayName)" Kelo
check "entry: DisplayVersion" "$(reg_value "$key" DisplayVersion)" 2.8.6d.84
check "entry: UninstallString, quoted" "$(reg_value "$key" UninstallString)" '"C:\Program Files\Kelo\uninstall.exe"'
check "entry: InstallLocation" "$(reg_value "$key" InstallLocation)" 'C:\Program Files\Kelo'
layers=$("$KELO_WINE" reg query 'HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers' /reg:64 2>/dev/null | tr -d '\r')
check "compatibility entry" "$(printf '%s\n' "$layers" | grep -F 'C:\Program Files\Kelo\Kelo.exe' | grep -c 'REG_SZ *DisableNXShowUI$')" 1

# The shortcuts.
programs="$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelo"
check "Start-menu shortcut" "$([ -f "$programs/Kelo.lnk" ] && echo yes)" yes
check "Start-menu uninstall shortcut" "$([ -f "$programs/Uninstall the program.lnk" ] && echo yes)" yes
check "desktop shortcut" "$([ -f "$(c_drive)/users/Public/Desktop/Kelo.lnk" ] && echo yes)" yes
startup_links=$(ls "$startup") || fail "the Startup folder cannot be listed"
check "the Startup folder keeps only the user's other link" "$startup_links" Other.lnk

# The program was started in its folder.
standin_started Kelo.exe 60 || fail "no start of Kelo.exe was recorded"
log=$(tr -d '\r' <"$(STANDIN_LOG_UNIX)" 2>/dev/null)
line=$(printf '%s\n' "$log" | grep -i 'kelo.exe' | head -n 1)
check "the installed Kelo.exe was started" "$(printf '%s' "$line" | cut -f1)" 'C:\Program Files\Kelo\Kelo.exe'
check "in the install folder" "$(printf '%s' "$line" | cut -f2)" 'C:\Program Files\Kelo'
e2e_end
