# Where the user's shell folders are cannot be read: the setup says so
# ("No access to system registry") and ends before it touches anything, with
# no wizard and nothing installed.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin no_shell_folders

# Deleting the key would not do: Wine's desktop makes it again as soon as a
# window shows.  The key stays, with no access left to anyone.
denied=$(LC_ALL=en_US.UTF-8 "$KELO_WINE" "$KELO_BIN/deny_key.exe" \
  'Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' </dev/null | tr -d '\r')
check "the user's shell folders key is locked" "$denied" "denied=1"

start_installer en_US.UTF-8
# A box that shows before any other window of the run can come back empty
# when read at once under the emulator: it is read until it answers.
box=$(text_box)
check "the error's message" "$(field message "$box")" "No access to system registry"
check "caption" "$(field caption "$box")" Kelo
check_no_window "no wizard" --class TSetupForm
answer_box "$box" 1
finish 30
check "exit code" "$EXIT_CODE" 0
check "no install folder" "$([ -e "$(c_drive)/Program Files/Kelo" ] && echo yes || echo no)" no
e2e_end
