# On a server edition of Windows the service program is installed too.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin server

set_windows_version win2008r2
install_with_defaults en_US.UTF-8
check "exit code" "$EXIT_CODE" 0
dir="$(PROGRAM_FILES_UNIX)/Kelo"
check "kesrvc.exe installed" "$(cmp -s "$KELO_BIN/../payload/kesrvc.exe" "$dir/kesrvc.exe" && echo same)" same
e2e_end
