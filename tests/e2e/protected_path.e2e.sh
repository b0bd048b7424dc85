# Only administrators may change the way to the install folder.  (The
# robot's fields spell a backslash twice.)  Wine
# describes a folder's permissions from its Unix mode bits, so a folder that
# others may write (chmod o+w) reads as one that Everyone may modify and
# delete.
#  - A path through such a folder is refused on the options step, naming
#    the folder as the file system resolves it ("C:\Program Files\..\Open"
#    is C:\Open), and nothing is made there.
#  - C:\Apps\Kelo with C:\Apps missing installs: the setup makes both.
#  - An upgrade of that installation once C:\Apps is open to others reaches
#    the wizard, whose options step refuses the registered folder; the
#    default folder proposed instead takes the installation, and the old
#    folder's uninstaller empties the old one.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin protected_path

open="$(c_drive)/Open"
mkdir -p "$open" && chmod 777 "$open"
start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
wizard_click $WIZ_RUN  # the program is not started
wizard_settext $WIZ_PATH 'C:\Program Files\..\Open\Kelo'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 60000)
screenshot protected-path-refused
check_contains "open parent: the refusal names the folder others may change" "$(field message "$box")" \
  'Users other than administrators can change C:\\Open\\,'
check_contains "open parent: the default folder is proposed" "$(field message "$box")" 'such as C:\\Program Files\\Kelo.'
answer_box "$box" 1
check "open parent: the wizard stays" "$(robot windows --class TSetupForm | grep -c TSetupForm)" 1
check "open parent: nothing is made" "$(ls -A "$open")" ""

# C:\Apps does not exist: it is made with C:\Apps\Kelo.
wizard_settext $WIZ_PATH 'C:\Apps\Kelo'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 120000)
check_contains "new parent: the first box is the final message" "$(field message "$box")" 'is now installed.'
answer_box "$box" 1
finish 60
check "new parent: exit code" "$EXIT_CODE" 0
apps="$(c_drive)/Apps"
check "new parent: Kelo.exe" "$([ -f "$apps/Kelo/Kelo.exe" ] && echo yes)" yes
check "new parent: the entry names the folder" "$(reg_value "$UNINSTALL_KEY" InstallLocation)" 'C:\Apps\Kelo'

# Now others may change C:\Apps: the upgrade reaches the wizard, and the
# registered folder is refused there.
chmod o+w "$apps"
start_installer en_US.UTF-8
wizard_wait || { fail "upgrade: the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
dump=$(wizard_dump)
check "upgrade: the registered folder is proposed" "$(control_field "$dump" $WIZ_PATH text)" 'C:\\Apps\\Kelo\\'
wizard_click $WIZ_RUN
wizard_click $WIZ_NEXT
box=$(robot box --timeout 60000)
check_contains "upgrade: the registered folder is refused" "$(field message "$box")" \
  'Users other than administrators can change C:\\Apps\\,'
answer_box "$box" 1
wizard_settext $WIZ_PATH 'C:\Program Files\Kelo'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 120000)
check_contains "upgrade: the first box is the final message" "$(field message "$box")" 'is now installed.'
answer_box "$box" 1
finish 60
check "upgrade: exit code" "$EXIT_CODE" 0
new="$(PROGRAM_FILES_UNIX)/Kelo"
check "upgrade: Kelo.exe in the default folder" "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$new/Kelo.exe" && echo same)" same
check "upgrade: the entry names the default folder" "$(reg_value "$UNINSTALL_KEY" InstallLocation)" 'C:\Program Files\Kelo'
gone_within 60 "$apps/Kelo" || fail "upgrade: the old folder is still there: $(cd "$apps/Kelo" 2>/dev/null && find . | tr '\n' ' ')"
copies_gone_within 30 || fail "a temporary copy is left: $(uninstaller_copies)"
e2e_end
