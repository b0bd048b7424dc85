# A move to another folder cut off after the run was marked as succeeded
# (a power cut while the final message was up): the next start finishes it
# as the run would have, the old folder's removal included.  The journal
# that such a run leaves is planted here: committed, moved away from
# C:\KeloOld\, a copy of an installation that is no longer the live one.
# The next start removes the journal, shows its wizard as always and, as
# its last step, starts the old folder's uninstaller there ("silentcurdir"),
# which empties the old folder once the run has ended; the live
# installation stays whole.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin committed_move

install_with_defaults en_US.UTF-8
check "install" "$EXIT_CODE" 0
live="$(PROGRAM_FILES_UNIX)/Kelo"
old="$(c_drive)/KeloOld"
cp -r "$live" "$old" || fail "no copy of the installation"
journal="HKLM\\Software\\Q's\\Kelo Setup Journal"
reg_set "$journal" Committed REG_DWORD 1 || fail "the journal cannot be planted"
reg_set "$journal" Moved REG_DWORD 1 || fail "the journal cannot be planted"
reg_set "$journal" PreparedFolder REG_SZ 'C:\KeloOld\' || fail "the journal cannot be planted"
check "the planted folder" "$(reg_value "$journal" PreparedFolder)" 'C:\KeloOld\'

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
check "the journal is gone" "$(reg_key_exists "$journal" && echo there || echo gone)" gone
check_no_window "nothing was asked" --class '#32770'
# The old folder's uninstaller waits for this run to end: the folder stays
# while the wizard is up, whatever the user does there.
check "the old folder waits for the run's end" "$([ -e "$old/Kelo.exe" ] && echo there || echo gone)" there
wizard_click $WIZ_CANCEL
wizard_gone 10000 || fail "the wizard is still open"
finish 30
check "exit code" "$EXIT_CODE" 0
gone_within 60 "$old" || fail "the old folder is still there: $(cd "$old" 2>/dev/null && find . | tr '\n' ' ')"
check "the live installation stays whole" \
  "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$live/Kelo.exe" && echo same) $(ls "$live/language" 2>/dev/null | wc -l)" "same 17"
check "the entry still names it" "$(reg_value "$UNINSTALL_KEY" InstallLocation)" 'C:\Program Files\Kelo'
e2e_end
