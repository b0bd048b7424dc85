# An error that escapes a phase ends the run: its message in a box, no
# wizard, exit code 1.  Here settings left under the default user are to be
# carried over, but the user's product key cannot be created: its parent is
# a volatile key, which takes no lasting subkey, so the first value written
# there fails.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin fatal_error

reg_set "HKU\\.DEFAULT\\Software\\Q's\\Kelo" Volume REG_DWORD 7
made=$(LC_ALL=en_US.UTF-8 "$KELO_WINE" "$KELO_BIN/volatile_key.exe" "Software\\Q's" </dev/null | tr -d '\r')
check "the user's maker key is volatile" "$made" "created=1"

start_installer en_US.UTF-8
# A box that shows before any other window of the run can come back empty
# when read at once under the emulator: it is read until it answers.
box=$(text_box)
check "the error's message" "$(field message "$box")" "No registry key is open"
check "caption" "$(field caption "$box")" Kelo
check_no_window "no wizard" --class TSetupForm
answer_box "$box" 1
finish 30
check "exit code" "$EXIT_CODE" 1
check "no product key of the user" "$(reg_listing 'HKCU\Software\Q'"'"'s\Kelo')" ""
e2e_end
