# An installation that an older version registered only in the 32-bit
# branch (WOW6432Node) is moved to another folder: the old folder's
# uninstaller empties the old folder, and exactly one entry is left, the
# native one, naming the new folder.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin moved_wow32

install_reading_folder en_US.UTF-8
check "first install" "$EXIT_CODE" 0
old="$(PROGRAM_FILES_UNIX)/Kelo"
# The entry as the older version left it: in the 32-bit branch only.
"$KELO_WINE" reg delete "$UNINSTALL_KEY" /f /reg:64 </dev/null >/dev/null 2>&1 || fail "could not remove the native entry"
"$KELO_WINE" reg add "$UNINSTALL_KEY" /v UninstallString /d 'C:\Program Files\Kelo\uninstall.exe' \
  /f /reg:32 </dev/null >/dev/null 2>&1 || fail "could not write the 32-bit entry"
check "arranged: no native entry" "$(reg_listing "$UNINSTALL_KEY" 64)" ""

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
check "the registered folder is proposed" "$(control_field "$(wizard_dump)" $WIZ_PATH text)" 'C:\\Program Files\\Kelo\\'
wizard_click $WIZ_RUN
wizard_settext $WIZ_PATH 'C:\Apps\Kelo'
wizard_click $WIZ_NEXT
box=$(text_box 120000)
check_contains "the final message" "$(field message "$box")" "installed"
answer_box "$box" $IDOK
finish 60
check "exit code" "$EXIT_CODE" 0

# The old folder's uninstaller, started silently, empties the old folder.
gone_within 60 "$old" || fail "the old folder is still there: $(cd "$old" 2>/dev/null && find . | tr '\n' ' ')"
check "the new folder keeps the program" "$([ -f "$(c_drive)/Apps/Kelo/Kelo.exe" ] && echo yes)" yes
check "the native entry names the new folder" "$(listed "$(reg_listing "$UNINSTALL_KEY" 64)" UninstallString)" \
  '"C:\Apps\Kelo\uninstall.exe"'
check "no 32-bit entry is left" "$(reg_listing "$UNINSTALL_KEY" 32)" ""
e2e_end
