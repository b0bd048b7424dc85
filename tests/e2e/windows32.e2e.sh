# The shipped installer on a 32-bit Windows (a WINEARCH=win32 prefix, whose
# programs only Wine's 32-bit loader starts): the description has no
# "64-bit", so the registry is used without the 64-bit view, and there is
# only one "Program Files" and one registry branch to land in.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin windows32 32

report=$(LC_ALL=en_US.UTF-8 "$KELO_WINE" "$KELO_BIN/os_probe.exe" </dev/null 2>/dev/null | tr -d '\r')
printf '%s\n' "$report" >"$KELO_OUT/windows32-os.txt"
check "the system is x86" "$(printf '%s\n' "$report" | sed -n 's/.* arch=\([0-9]*\).*/\1/p')" 0
description=$(field description "$report")
echo "description: $description"
check_contains "the description names Windows 7" "$description" "Microsoft Windows 7 "
check "the description says nothing of 64 bits" "$(case $description in *" 64"*) echo 64;; esac)" ""
check "vista is64 server" "$(field vista "$report") $(field is64 "$report") $(field server "$report")" "1 0 0"

install_reading_folder en_US.UTF-8
check "exit code" "$EXIT_CODE" 0
check "the Program Files folder is proposed" "$PROPOSED" 'C:\\Program Files\\Kelo\\'
check_contains "the final message" "$COMPLETION" "installed"
dir="$(c_drive)/Program Files/Kelo"
check "the program is installed" "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$dir/Kelo.exe" && echo same)" same
check "the entry" "$(listed "$(reg_listing "$UNINSTALL_KEY\\Kelo" 32)" UninstallString)" \
  '"C:\Program Files\Kelo\uninstall.exe"'
check "the compatibility mark" "$(listed "$(reg_listing "$LAYERS_KEY" 32)" 'C:\\Program Files\\Kelo\\Kelo.exe')" DisableNXShowUI
e2e_end
