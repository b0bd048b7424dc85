# A second install into another folder: the new folder gets the language
# modules and the program files and the entry names it; after the final
# message the program starts in the new folder, and the old folder's
# uninstaller with "silentcurdir" in the old folder, never in the new one.
# Then the prepared folder given in another spelling (its short name,
# another case, a "." in it) is that same folder: the language modules are
# not installed again over the one in use (which would fail with a box),
# and no uninstaller is started.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin moved

# start_log: the stand-ins' records since the last clear, one line each.
start_log() { tr -d '\r' <"$(STANDIN_LOG_UNIX)" 2>/dev/null; }
# started NAME: the record of the first start of that program.
started() { start_log | grep -i "\\\\$1	" | head -n 1; }
# clear_records: once the program that the last install started has recorded
# itself (it starts after the installer has gone), the records are cleared.
clear_records() {
  standin_started Kelo.exe 60 || fail "the installed program did not record its start"
  rm -f "$(STANDIN_LOG_UNIX)"
}

install_with_defaults en_US.UTF-8
check "first install" "$EXIT_CODE" 0
clear_records

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
dump=$(wizard_dump)
check "the earlier folder is proposed" "$(control_field "$dump" $WIZ_PATH text)" 'C:\\Program Files\\Kelo\\'
check "the program will be started" "$(control_field "$dump" $WIZ_RUN checked)" 1
wizard_settext $WIZ_PATH 'C:\Apps\Kelo'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 120000)
check_contains "the installation is complete" "$(field message "$box")" 'is now installed.'
robot click --class '#32770' --id 1 >/dev/null
finish 60
check "exit code" "$EXIT_CODE" 0

new="$(c_drive)/Apps/Kelo"
check "new folder: Kelo.exe" "$([ -f "$new/Kelo.exe" ] && echo yes)" yes
check "new folder: the 17 language files" "$(ls "$new/language" 2>/dev/null | wc -l)" 17
check "the entry names the new folder" "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo' InstallLocation)" 'C:\Apps\Kelo'
standin_started Kelo.exe 60 || fail "the program did not record its start"
standin_started uninstall.exe 60 || fail "no uninstaller recorded its start"
program=$(started kelo.exe)
check "the program was started from the new folder" "$(printf '%s' "$program" | cut -f1,2)" 'C:\Apps\Kelo\Kelo.exe	C:\Apps\Kelo'
uninstaller=$(started uninstall.exe)
check "the old folder's uninstaller was started" "$(printf '%s' "$uninstaller" | cut -f1)" 'C:\Program Files\Kelo\uninstall.exe'
check "in the old folder" "$(printf '%s' "$uninstaller" | cut -f2)" 'C:\Program Files\Kelo'
check "with silentcurdir" "$(printf '%s' "$uninstaller" | cut -f3)" silentcurdir

# The prepared folder in other spellings.  Wine makes its own short names
# (not PROGRA~1): ask its command interpreter for the one of Program Files.
e2e_reset
install_with_defaults en_US.UTF-8
check "install into the default folder" "$EXIT_CODE" 0
clear_records
short=$("$KELO_WINE" cmd /c 'dir /x C:\' </dev/null 2>/dev/null | tr -d '\r' |
  sed -n 's/.*<DIR> *\([^ ]*~[^ ]*\) *Program Files$/\1/p')
[ -n "$short" ] || fail "no short name of C:\\Program Files"
for spelling in "C:\\$short\\Kelo" 'c:\program files\KELO\.'; do
  start_installer en_US.UTF-8
  wizard_wait || { fail "$spelling: the wizard did not appear"; continue; }
  wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
  wizard_settext $WIZ_PATH "$spelling"
  wizard_click $WIZ_NEXT
  box=$(robot box --timeout 120000)
  check_contains "$spelling: the first box is the final message" "$(field message "$box")" 'is now installed.'
  robot click --class '#32770' --id 1 >/dev/null
  finish 60
  check "$spelling: exit code" "$EXIT_CODE" 0
  # The old uninstaller would be started right after the program.
  standin_started Kelo.exe 60 || fail "$spelling: the program did not record its start"
  sleep 3
  # The program's own record shows that the records are written.
  check "$spelling: the program alone was started, no uninstaller" \
    "$(start_log | wc -l) kelo=$(start_log | grep -ci 'kelo.exe	') uninstall=$(start_log | grep -ci 'uninstall.exe')" \
    "1 kelo=1 uninstall=0"
  rm -f "$(STANDIN_LOG_UNIX)"
done
e2e_end
