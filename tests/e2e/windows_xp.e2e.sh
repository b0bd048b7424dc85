# The shipped installer on Windows XP (a 32-bit prefix told "winxp"): it
# starts, takes the pre-Vista branches and installs.  Before Vista the
# settings under HKEY_USERS\.DEFAULT are carried over whatever their age, so
# here the user's own, newer key still receives them, subkeys included.
# (Wine's DLLs export more than XP's; that the programs import nothing XP
# lacks is the static test static_xp_imports.)
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin windows_xp 32
set_windows_version winxp || fail "winecfg refused winxp"

report=$(LC_ALL=en_US.UTF-8 "$KELO_WINE" "$KELO_BIN/os_probe.exe" </dev/null 2>/dev/null | tr -d '\r')
printf '%s\n' "$report" >"$KELO_OUT/windows-xp-os.txt"
check_contains "the description names Windows XP" "$(field description "$report")" "Microsoft Windows XP"
check "vista is64 server" "$(field vista "$report") $(field is64 "$report") $(field server "$report")" "0 0 0"

reg32() { "$KELO_WINE" reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1; }
default_key="HKU\\.DEFAULT\\Software\\Q's\\Kelo"
user_key="HKCU\\Software\\Q's\\Kelo"
reg32 "$default_key" Skin REG_SZ Classic || fail "reg add $default_key Skin"
reg32 "$default_key\\Presets" Count REG_DWORD 2 || fail "reg add $default_key\\Presets Count"
write_until_newer "$user_key" "$default_key" reg32 "$user_key" Mine REG_SZ yes  # newer than the .DEFAULT copy

install_reading_folder en_US.UTF-8
check "exit code" "$EXIT_CODE" 0
check "the Program Files folder is proposed" "$PROPOSED" 'C:\\Program Files\\Kelo\\'
check_contains "the final message" "$COMPLETION" "installed"
check "the program is installed" \
  "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$(c_drive)/Program Files/Kelo/Kelo.exe" && echo same)" same
check "the entry" "$(listed "$(reg_listing "$UNINSTALL_KEY" 32)" UninstallString)" \
  '"C:\Program Files\Kelo\uninstall.exe"'

user=$(reg_listing "$user_key" 32)
check "carried over although older" "$(listed "$user" Skin)" Classic
check "the user's own value stays" "$(listed "$user" Mine)" yes
check "a subkey carried over" "$(listed "$(reg_listing "$user_key\\Presets" 32)" Count)" 0x2
check "the .DEFAULT copy is gone" "$(reg_listing "$default_key" 32)" ""
e2e_end
