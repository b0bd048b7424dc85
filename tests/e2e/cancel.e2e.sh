# Cancel on either step, Esc, and the close box: nothing is installed beyond
# what the preparation phase puts in place, no uninstall entry, exit code 0.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin cancel

dir="$(PROGRAM_FILES_UNIX)/Kelo"
for way in cancel-agreement cancel-options esc close-box; do
  e2e_reset
  start_installer en_US.UTF-8
  wizard_wait || { fail "$way: the wizard did not appear"; continue; }
  case $way in
    cancel-agreement) wizard_click $WIZ_CANCEL ;;
    cancel-options) wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT; wizard_click $WIZ_CANCEL ;;
    esc) robot key --class TSetupForm --id $WIZ_LICENCE 27 >/dev/null || fail "$way: no key pressed" ;;
    close-box) robot close --class TSetupForm >/dev/null || fail "$way: no close box pressed" ;;
  esac
  wizard_gone 10000 || fail "$way: the wizard is still open"
  finish 30
  check "$way: exit code" "$EXIT_CODE" 0
  check "$way: only the uninstaller beside the language folder" \
    "$(cd "$dir" && find . -type f ! -path './language/*' | sort | tr '\n' ' ')" "./uninstall.exe "
  check "$way: the 17 language files" "$(ls "$dir/language" | wc -l)" 17
  check "$way: no program file" "$([ -e "$dir/Kelo.exe" ] && echo present)" ""
  check "$way: no uninstall entry" "$(reg_listing 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo')" ""
  check_no_window "$way: no message box left" --class '#32770'
done
e2e_end
