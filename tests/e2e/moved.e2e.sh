# A second install into another folder: the new folder gets the language
# modules and the program files, and after the final message the old
# folder's uninstaller, started with "silentcurdir", empties the old folder
# without a word and leaves the new installation's entry, links and files
# alone.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin moved

install_with_defaults en_US.UTF-8
check "first install" "$EXIT_CODE" 0
old="$(PROGRAM_FILES_UNIX)/Kelo"
# The first install starts the program; its start is on record before the
# record is cleared.
robot wait --class TKeloMainForm --timeout 20000 >/dev/null || fail "the program did not start"
rm -f "$(STANDIN_LOG_UNIX)"

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
dump=$(wizard_dump)
check "the earlier folder is proposed" "$(control_field "$dump" $WIZ_PATH text)" 'C:\\Program Files\\Kelo\\'
wizard_click $WIZ_RUN  # do not start the program this time
wizard_settext $WIZ_PATH 'C:\Apps\Kelo'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 120000)
answer_box "$box" 1
finish 60
check "exit code" "$EXIT_CODE" 0

new="$(c_drive)/Apps/Kelo"
check "new folder: Kelo.exe" "$([ -f "$new/Kelo.exe" ] && echo yes)" yes
check "new folder: the 17 language files" "$(ls "$new/language" 2>/dev/null | wc -l)" 17
check "the entry names the new folder" "$(reg_value "$UNINSTALL_KEY" InstallLocation)" 'C:\Apps\Kelo'

# The old folder's uninstaller, started silently, removes the old folder.
gone_within 60 "$old" || fail "the old folder is still there: $(cd "$old" 2>/dev/null && find . | tr '\n' ' ')"
check_no_window "the old folder's uninstaller asked nothing" --class '#32770'
check "the program was not started" \
  "$([ -e "$(STANDIN_LOG_UNIX)" ] && tr -d '\r' <"$(STANDIN_LOG_UNIX)" | cut -f1 || echo none)" none
copies_gone_within 30 || fail "a temporary copy is left: $(uninstaller_copies)"

# The new installation is whole.
for f in bass.dll bassflac.dll basswma.dll uninstall.exe soundon.exe Kelo.exe \
         keac.3bs keda.3bs kedw.cok kena.3bs kenb.3bs; do
  check "new folder keeps $f" "$(cmp -s "$KELO_BIN/../payload/$f" "$new/$f" && echo same)" same
done
check "new folder keeps the language files" "$(ls "$new/language" 2>/dev/null | wc -l)" 17
check "the entry still names the new folder" "$(reg_value "$UNINSTALL_KEY" UninstallString)" '"C:\Apps\Kelo\uninstall.exe"'
group="$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelo"
check "the Start-menu links stay" "$(ls "$group" 2>/dev/null | tr '\n' '|')" 'Kelo.lnk|Uninstall the program.lnk|'
check "the desktop link stays" "$([ -f "$(c_drive)/users/Public/Desktop/Kelo.lnk" ] && echo yes)" yes
marks=$(reg_values "$LAYERS_KEY") || fail "the compatibility marks cannot be listed"
check "the new program's compatibility mark stays" "$(printf '%s\n' "$marks" | grep -c 'C:\\Apps\\Kelo\\Kelo.exe')" 1
check "the old program's mark, naming a folder that is gone, is removed" "$(printf '%s\n' "$marks" | grep -c 'Program Files\\Kelo\\Kelo.exe')" 0

# The prepared folder in other spellings is that same folder: the language
# modules are not installed again over the one in use (which would fail with
# a box), and no uninstaller is started, so the installation stays whole.
# Wine makes its own short names (not PROGRA~1): ask its command
# interpreter for the one of Program Files.
e2e_reset
install_with_defaults en_US.UTF-8
check "install into the default folder" "$EXIT_CODE" 0
robot wait --class TKeloMainForm --timeout 20000 >/dev/null || fail "the program did not start"
short=$("$KELO_WINE" cmd /c 'dir /x C:\' </dev/null 2>/dev/null | tr -d '\r' |
  sed -n 's/.*<DIR> *\([^ ]*~[^ ]*\) *Program Files$/\1/p')
[ -n "$short" ] || fail "no short name of C:\\Program Files"
dir="$(PROGRAM_FILES_UNIX)/Kelo"
# install_into WHAT FOLDER: from the wizard on screen, installs into FOLDER
# without starting the program; the first box must be the final message.
install_into() {
  wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
  wizard_click $WIZ_RUN
  wizard_settext $WIZ_PATH "$2"
  wizard_click $WIZ_NEXT
  box=$(robot box --timeout 120000)
  check_contains "$1: the first box is the final message" "$(field message "$box")" 'is now installed.'
  answer_box "$box" 1
  finish 60
  check "$1: exit code" "$EXIT_CODE" 0
}
for spelling in "C:\\$short\\Kelo" 'c:\program files\KELO\.'; do
  start_installer en_US.UTF-8
  wizard_wait || { fail "$spelling: the wizard did not appear"; continue; }
  install_into "$spelling" "$spelling"
  # an uninstaller, had the run started one, would be at work by now
  standins_settled || fail "$spelling: the control stand-in did not record its start"
  check "$spelling: the installation stays whole" \
    "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$dir/Kelo.exe" && echo same) $(ls "$dir/language" 2>/dev/null | wc -l)" "same 17"
  check_no_window "$spelling: no uninstaller is running" --exe uninstall.exe
done

# A move from that folder: the old folder's uninstaller is started there,
# with "silentcurdir", as its current folder.  A stand-in that records how it
# was started takes its place while the wizard is up (preparation has put
# the real one in by then).
# uninstaller_starts: the recorded starts of an uninstall.exe, one per line,
# as "path|current folder|arguments".
uninstaller_starts() {
  tr -d '\r' <"$(STANDIN_LOG_UNIX)" | awk -F'\t' 'tolower($1) ~ /\\uninstall\.exe$/ { print $1 "|" $2 "|" $3 }'
}
rm -f "$(STANDIN_LOG_UNIX)"
start_installer en_US.UTF-8
wizard_wait || { fail "move: the wizard did not appear"; e2e_end; }
cp "$KELO_BIN/../payload/soundon.exe" "$dir/uninstall.exe" || fail "move: no stand-in uninstaller"
install_into move 'C:\Apps\Moved\Kelo'
standin_started uninstall.exe 60 || fail "move: the old folder's uninstaller was not started"
# (in the spelling that the last run recorded, so compared case-blind)
check "move: how the old folder's uninstaller was started" "$(uninstaller_starts | tr 'A-Z' 'a-z')" \
  'c:\program files\kelo\uninstall.exe|c:\program files\kelo|silentcurdir'
e2e_end
