# A journal of an interrupted installation that cannot be read (here: a
# step's value of the wrong type) is no reason to touch anything.  While it
# is there, the uninstaller removes nothing and says why (asked, or
# "silentcurdir"); the next start of the setup says that it cannot read it,
# shows no wizard and changes nothing; the journal stays.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin interrupted_journal

install_with_defaults en_US.UTF-8
check "install" "$EXIT_CODE" 0
dir="$(PROGRAM_FILES_UNIX)/Kelo"
listing() { (cd "$dir" && find . -type f -print0 | sort -z | xargs -0 sha256sum) 2>&1; }
installed=$(listing)
journal="HKLM\\Software\\Q's\\Kelo Setup Journal"
reg_set "$journal" 0000 REG_SZ 'not a record' || fail "the journal cannot be planted"
entry_before=$(reg_listing "$UNINSTALL_KEY")

start_uninstaller en_US.UTF-8
box=$(text_box 60000)
check_contains "the uninstaller says why it does nothing" "$(field message "$box")" Kelo
answer_box "$box" $IDOK
finish 30
check "the uninstaller: exit code" "$EXIT_CODE" 5
start en_US.UTF-8 'C:\Program Files\Kelo\uninstall.exe' silentcurdir
finish 60
check "silentcurdir: exit code" "$EXIT_CODE" 5
check "nothing was removed" "$(listing)" "$installed"

start_installer en_US.UTF-8
box=$(text_box 120000)
check_contains "the setup cannot read the journal" "$(field message "$box")" 'left a record that cannot be read'
answer_box "$box" $IDOK
no_window_until_exit "no wizard after the box" --class TSetupForm
finish 60
check "the setup: exit code" "$EXIT_CODE" 0
check "the folder is as it was" "$(listing)" "$installed"
check "the entry is as it was" "$(reg_listing "$UNINSTALL_KEY")" "$entry_before"
check_contains "the journal stays" "$(reg_listing "$journal")" 'not a record'
e2e_end
