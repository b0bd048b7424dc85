# Programs and Features -> Uninstall: the registered uninstaller, started
# without arguments while the program runs, asks once, has the program quit,
# removes exactly what the installer wrote and then itself, and keeps the
# user's own files and settings.  Before that, the same uninstaller removes
# nothing when it is started with "silentcurdir" inside the live
# installation, with an unknown argument, or when the user says no.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin uninstall

install_with_defaults en_US.UTF-8  # the program is started at the end
check "install" "$EXIT_CODE" 0
dir="$(PROGRAM_FILES_UNIX)/Kelo"
group="$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs"
desktop="$(c_drive)/users/Public/Desktop"
installed=$(cd "$dir" && find . | sort)

# The user's own things: a file in the folder, and the product's settings.
printf 'mine\r\n' >"$dir/my presets.txt"
mkdir -p "$dir/Recordings" && printf 'x' >"$dir/Recordings/take 1.wav"
reg_set "HKCU\\Software\\Q's\\Kelo" Volume REG_DWORD 7

# silentcurdir inside the live installation: nothing happens.
start en_US.UTF-8 'C:\Program Files\Kelo\uninstall.exe' silentcurdir
finish 60
check "silentcurdir in the live installation: exit code" "$EXIT_CODE" 4
check "silentcurdir in the live installation: nothing removed" \
  "$(cd "$dir" && find . | grep -v -e 'my presets' -e Recordings | sort)" "$installed"

# Unknown arguments: the usage, and nothing removed.
start_uninstaller en_US.UTF-8 /quiet
box=$(text_box 60000)
check_contains "unknown arguments: the usage" "$(field message "$box")" 'Usage:\r\nuninstall.exe - asks, then removes Kelo from this computer.'
answer_box "$box" $IDOK
finish 30
check "unknown arguments: exit code" "$EXIT_CODE" 2
check "unknown arguments: nothing removed" "$([ -f "$dir/Kelo.exe" ] && [ -f "$dir/uninstall.exe" ] && echo kept)" kept

# What is there to remove.
check "before: the entry" "$(reg_subkeys 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | grep -cx Kelo)" 1
check "before: the compatibility mark" "$(reg_values "$LAYERS_KEY" | grep -c 'Kelo\\Kelo.exe')" 1
check "before: the Start-menu links" "$(ls "$group/Kelo" 2>/dev/null | tr '\n' '|')" 'Kelo.lnk|Uninstall the program.lnk|'
check "before: the desktop link" "$(ls "$desktop" | grep -c '^Kelo.lnk$')" 1
# The user says no: nothing is removed.
start_uninstaller en_US.UTF-8
box=$(text_box 60000)
answer_box "$box" $IDNO
finish 30
check "declined: exit code" "$EXIT_CODE" 3
check "declined: nothing removed" "$(cd "$dir" && find . | grep -v -e 'my presets' -e Recordings | sort)" "$installed"

robot wait --class TKeloMainForm --timeout 20000 >/dev/null || fail "the program is not running"
start_uninstaller en_US.UTF-8
box=$(text_box 60000)
screenshot uninstall-en-question
check "question: caption" "$(field caption "$box")" Kelo
check "question: text" "$(field message "$box")" 'Do you want to remove Kelo from C:\\Program Files\\Kelo?\r\nYour own files in that folder will be kept.'
answer_box "$box" $IDYES
box=$(text_box 60000)
screenshot uninstall-en-done
check "done: text" "$(field message "$box")" 'Kelo has been removed from your computer.\r\n\r\nThe folder C:\\Program Files\\Kelo was kept because it holds files that were not installed with the program.'
answer_box "$box" $IDOK
finish 60
check "exit code" "$EXIT_CODE" 0
check_no_window "the program was told to quit" --class TKeloMainForm

gone_within 30 "$dir/uninstall.exe" || fail "the uninstaller did not remove itself"
check "the folder keeps only the user's files" "$(cd "$dir" && find . | sort | tr '\n' ' ')" ". ./Recordings ./Recordings/take 1.wav ./my presets.txt "
copies_gone_within 30 || fail "a temporary copy is left: $(uninstaller_copies)"

subkeys=$(reg_subkeys 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall') || fail "the uninstall entries cannot be listed"
check "the uninstall entry is gone" "$(printf '%s\n' "$subkeys" | grep -cx Kelo)" 0
marks=$(reg_values "$LAYERS_KEY") || fail "the compatibility marks cannot be listed"
check "the compatibility mark is gone" "$(printf '%s\n' "$marks" | grep -c 'Kelo\\Kelo.exe')" 0
[ -d "$group" ] || fail "no Start menu to look at"
check "the Start-menu group is gone" "$(ls "$group" | grep -cx Kelo)" 0
[ -d "$desktop" ] || fail "no all-users desktop to look at"
check "the desktop link is gone" "$(ls "$desktop" | grep -c '^Kelo.lnk$')" 0
check "the user's settings stay" "$(reg_value "HKCU\\Software\\Q's\\Kelo" Volume)" 0x7
e2e_end
