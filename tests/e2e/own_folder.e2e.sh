# An installation into a folder of its own at a drive's root, C:\Kelo,
# which the setup creates and closes to other users' changes before it
# writes into it (Wine keeps no folder DACL, so only that the setup could
# apply it shows here: otherwise it stops with an error).  Upgraded later
# with a stray read-only ~Kelo.exe in the way, left by an interrupted run:
# the stray file goes, and the upgrade completes.  (Windows refuses to
# overwrite a read-only or hidden file in place; Wine 8 does not, so here
# the scenario shows the way through, not the refusal.)
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin own_folder
dir="$(c_drive)/Kelo"

# install_into LOCALE WHAT FOLDER: the wizard with its defaults but this
# folder and without starting the program; leaves $COMPLETION, $EXIT_CODE.
install_into() {
  start_installer "$1"
  wizard_wait || { fail "$2: the wizard did not appear"; return 1; }
  wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT
  wizard_settext $WIZ_PATH "$3"
  wizard_click $WIZ_RUN
  wizard_click $WIZ_NEXT
  COMPLETION=$(text_box 120000)
  answer_box "$COMPLETION" $IDOK
  finish 60
}

install_into en_US.UTF-8 "first install" 'C:\Kelo'
check_contains "first install: completes" "$(field message "$COMPLETION")" 'is now installed.'
check "first install: exit code" "$EXIT_CODE" 0
check "first install: the program is in C:\\Kelo" "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$dir/Kelo.exe" && echo same)" same

printf 'left by an interrupted run, longer than nothing' >"$dir/~Kelo.exe"
"$KELO_WINE" cmd /c attrib +r 'C:\Kelo\~Kelo.exe' >/dev/null 2>&1
check "the stray copy is read-only" \
  "$("$KELO_WINE" cmd /c attrib 'C:\Kelo\~Kelo.exe' 2>/dev/null | tr -d '\r' | cut -c1-10 | grep -c R)" 1

install_into en_US.UTF-8 "upgrade" 'C:\Kelo'
check_contains "upgrade: completes" "$(field message "$COMPLETION")" 'is now installed.'
check "upgrade: exit code" "$EXIT_CODE" 0
check "upgrade: the program is the carried one" "$(cmp -s "$KELO_BIN/../payload/Kelo.exe" "$dir/Kelo.exe" && echo same)" same
check "upgrade: no \"~\" file is left" "$(find "$dir" -name '~*' | wc -l)" 0
e2e_end
