# Where the user's shell folders are cannot be read: the setup says so
# ("No access to system registry") and ends before it touches anything, with
# no wizard and nothing installed.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin no_shell_folders

folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
"$KELO_WINE" reg delete "$folders" /f /reg:64 >/dev/null 2>&1
if reg_key_exists "$folders"; then fail "the user's shell folders key is still there"; fi

start_installer en_US.UTF-8
# A box that shows before any other window of the run can come back empty
# when read at once under the emulator: it is read again until it answers.
for i in 1 2 3 4 5 6; do
  box=$(robot box --timeout 60000) || { fail "no box"; break; }
  [ -n "$(field message "$box")" ] && break
  sleep 2
done
check "the error's message" "$(field message "$box")" "No access to system registry"
check "caption" "$(field caption "$box")" Kelo
check_no_window "no wizard" --class TSetupForm
robot click --class '#32770' --id 1 >/dev/null
finish 30
check "exit code" "$EXIT_CODE" 0
check "no install folder" "$([ -e "$(c_drive)/Program Files/Kelo" ] && echo yes || echo no)" no
e2e_end
