# The same first install in a Russian locale: the wizard and the boxes speak
# Russian, the Start-menu group is "Кело" and so is the publisher.  The
# program's link in the user's Startup folder is held open by another
# program, so that it cannot be removed: a warning in Russian says so before
# the final message, and the installation completes.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin install_first_ru

startup=$(STARTUP_UNIX)
mkdir -p "$startup" && printf 'a link' >"$startup/Kelo.lnk" || fail "the Startup link cannot be made"
start en_US.UTF-8 "$KELO_BIN/hold_file.exe" "$("$KELO_WINE" winepath -w "$startup/Kelo.lnk" 2>/dev/null)"
holder=$PID
output_says holding || fail "the Startup link is not held: $(cat "$E2E_STDOUT")"

start_installer ru_RU.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
screenshot wizard-ru-agreement
dump=$(wizard_dump)
check "agreement step: Cancel in Russian" "$(control_field "$dump" $WIZ_CANCEL text)" "$(utf8 '\xd0\x9e\xd1\x82\xd0\xbc\xd0\xb5\xd0\xbd\xd0\xb0')"
wizard_click $WIZ_LICENCE
wizard_click $WIZ_NEXT
screenshot wizard-ru-options
wizard_click $WIZ_NEXT
box=$(text_box 120000)
check "the held Startup link: a warning" "$(field message "$box")" 'Нет доступа к системе автозапуска!'
check "the held Startup link: caption" "$(field caption "$box")" 'Кело'
check "the held Startup link: OK only" "$(field buttons "$box")" 1
answer_box "$box" $IDOK
box=$(text_box 120000)
screenshot wizard-ru-done
kelo_ru=$(utf8 '\xd0\x9a\xd0\xb5\xd0\xbb\xd0\xbe')
check "completion: caption stays the English name" "$(field caption "$box")" Kelo
check_contains "completion: Russian product name and version" "$(field message "$box")" "$kelo_ru 2.8.6d.84"
answer_box "$box" 1
finish 60
check "exit code" "$EXIT_CODE" 0
check "the held Startup link stays" "$([ -f "$startup/Kelo.lnk" ] && echo yes)" yes
kill -KILL "$holder"; wait "$holder" 2>/dev/null

programs="$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs"
check "Start-menu group named in Russian" "$(ls "$programs" | grep -c "^$kelo_ru\$")" 1
check "Kelo.exe installed" "$([ -f "$(PROGRAM_FILES_UNIX)/Kelo/Kelo.exe" ] && echo yes)" yes
e2e_end
