# Preparation failures end the setup with an error box and no wizard,
# exit code 0: no rights (a program files folder without a drive), in
# English and in Russian; an earlier installation's folder whose parent is
# gone (only the folder itself is made); and a damaged language module.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin failures

reg_set 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir REG_SZ 'Program Files'
start_installer en_US.UTF-8
box=$(robot box --timeout 60000)
check "no rights: the error" "$(field message "$box")" 'You have no right to install applications!'
check "no rights: caption" "$(field caption "$box")" Kelo
answer_box "$box" 1
no_window_until_exit "no rights: no wizard after the box" --class TSetupForm
finish 30
check "no rights: exit code" "$EXIT_CODE" 0

start_installer ru_RU.UTF-8
box=$(text_box 60000)
check "no rights in Russian: the error" "$(field message "$box")" 'У Вас нет права устанавливать программы!'
check "no rights in Russian: caption" "$(field caption "$box")" 'Кело'
answer_box "$box" 1
no_window_until_exit "no rights in Russian: no wizard after the box" --class TSetupForm
finish 30
check "no rights in Russian: exit code" "$EXIT_CODE" 0

# The program files folder as a fresh Windows has it, and an earlier
# installation registered in a folder whose parent is missing.
reg_set 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir REG_SZ 'C:\Program Files' &&
  reg_set "$UNINSTALL_KEY" UninstallString REG_SZ '"C:\Gone\Deeper\Kelo\uninstall.exe"' ||
  fail "missing parent: the registry cannot be written"
start_installer en_US.UTF-8
box=$(text_box 60000)
check "missing parent: the error" "$(field message "$box")" 'Can'"'"'t create C:\\Gone\\Deeper\\Kelo\\.'
answer_box "$box" 1
no_window_until_exit "missing parent: no wizard after the box" --class TSetupForm
finish 30
check "missing parent: exit code" "$EXIT_CODE" 0
drive=$(ls "$(c_drive)") || fail "the C: drive cannot be listed"
check "missing parent: nothing is made" "$(printf '%s\n' "$drive" | grep -cix gone)" 0

e2e_reset
lang="$(PROGRAM_FILES_UNIX)/Kelo/language"
mkdir -p "$lang"
printf '[LangVer]\r\n28x0\r\n\r\n[LangCode]\r\n1033\r\n\r\n[LangCharSet]\r\n0\r\n' >"$lang/broken.lng"
start_installer en_US.UTF-8
box=$(robot box --timeout 60000)
check "damaged module: the error" "$(field message "$box")" 'broken.lng file contains errors.\r\nPlease reinstall the program.'
answer_box "$box" 1
no_window_until_exit "damaged module: no wizard after the box" --class TSetupForm
finish 30
check "damaged module: exit code" "$EXIT_CODE" 0
e2e_end
