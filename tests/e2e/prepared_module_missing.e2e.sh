# A language module that the preparation before the wizard cannot write
# (another program holds the installed one open) is missing from the
# installation as a program file would be: nothing of the completion is
# begun, no "installed" message, one message names the module and says that
# the previous installation was kept, exit code 2.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin prepared_module_missing

install_reading_folder en_US.UTF-8
check "first install" "$EXIT_CODE" 0

start en_US.UTF-8 "$KELO_BIN/hold_file.exe" 'C:\Program Files\Kelo\language\german.lng'
holder=$PID
output_says holding || fail "the module is not held: $(cat "$E2E_STDOUT")"

start_installer en_US.UTF-8
box=$(text_box 120000)
check "the module's own box" "$(field message "$box")" "Can't install file C:\\\\Program Files\\\\Kelo\\\\language\\\\german.lng"
answer_box "$box" $IDOK
wizard_wait || fail "the wizard did not appear"
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
wizard_click $WIZ_RUN  # the program is not started either way
wizard_click $WIZ_NEXT
final=$(text_box 120000)
check_contains "final message: not completed, names the module" "$(field message "$final")" 'could not be written:\r\nC:\\Program Files\\Kelo\\language\\german.lng\r\nThe previous installation was kept as it was.'
case $(field message "$final") in *"is now installed"*) fail "a success message" ;; esac
answer_box "$final" $IDOK
finish 60
check "exit code" "$EXIT_CODE" 2

kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
e2e_end
