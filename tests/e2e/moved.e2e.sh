# A second install into another folder: the new folder gets the language
# modules and the program files, and the old folder's uninstaller is started
# with "silentcurdir" after the final message.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin moved

install_with_defaults en_US.UTF-8
check "first install" "$EXIT_CODE" 0
# The first install starts the program: its record must be in before the
# log is cleared, or it would count as a start by the second install.
standin_started Kelo.exe 60 || fail "the first install did not start the program"
rm -f "$(STANDIN_LOG_UNIX)"

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
dump=$(wizard_dump)
check "the earlier folder is proposed" "$(control_field "$dump" $WIZ_PATH text)" 'C:\\Program Files\\Kelo\\'
wizard_click $WIZ_RUN  # do not start the program this time
wizard_settext $WIZ_PATH 'C:\Apps\Kelo'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 120000)
robot click --class '#32770' --id 1 >/dev/null
finish 60
check "exit code" "$EXIT_CODE" 0

new="$(c_drive)/Apps/Kelo"
check "new folder: Kelo.exe" "$([ -f "$new/Kelo.exe" ] && echo yes)" yes
check "new folder: the 17 language files" "$(ls "$new/language" 2>/dev/null | wc -l)" 17
check "the entry names the new folder" "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo' InstallLocation)" 'C:\Apps\Kelo'
standin_started uninstall.exe 60 || fail "no uninstaller recorded its start"
log=$(tr -d '\r' <"$(STANDIN_LOG_UNIX)" 2>/dev/null)
line=$(printf '%s\n' "$log" | grep -i 'uninstall.exe' | head -n 1)
check "the old folder's uninstaller was started" "$(printf '%s' "$line" | cut -f1)" 'C:\Program Files\Kelo\uninstall.exe'
check "with silentcurdir" "$(printf '%s' "$line" | cut -f3)" silentcurdir
check "the program was not started" "$(printf '%s\n' "$log" | grep -ci 'kelo.exe')" 0
e2e_end
