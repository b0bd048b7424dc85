# Settings left under HKEY_USERS\.DEFAULT, newer than the user's own (here:
# the user has none), are carried over to the user with their subkeys, and
# the .DEFAULT copy is removed, even when the wizard is then cancelled.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin settings

default_key="HKU\\.DEFAULT\\Software\\Q's\\Kelo"
reg_set "$default_key" Volume REG_DWORD 7
reg_set "$default_key" Skin REG_SZ Classic
reg_set "$default_key" LangFile REG_SZ german.lng
reg_set "$default_key\\Presets" Count REG_DWORD 2
reg_set "$default_key\\Presets\\Rock" Name REG_SZ "Rock'n'Roll"
reg_key_exists 'HKCU\Software\Q'"'"'s\Kelo' && fail "the user already has settings"

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
dump=$(wizard_dump)
check "the carried-over language choice is used" "$(control_field "$dump" $WIZ_CANCEL text)" Abbrechen
wizard_click $WIZ_CANCEL
finish 30
check "exit code" "$EXIT_CODE" 0

user_key='HKCU\Software\Q'"'"'s\Kelo'
check "Volume carried over" "$(reg_value "$user_key" Volume)" 0x7
check "Skin carried over" "$(reg_value "$user_key" Skin)" Classic
check "a subkey's value carried over" "$(reg_value "$user_key\\Presets" Count)" 0x2
check "a deeper subkey's value carried over" "$(reg_value "$user_key\\Presets\\Rock" Name)" "Rock'n'Roll"
check "the .DEFAULT copy is gone" "$(reg_listing "$default_key")" ""
e2e_end
