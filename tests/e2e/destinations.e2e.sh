# Destinations the wizard refuses: a folder whose path lacks the product
# word, and one on a drive that does not exist.  Each gives its warning and
# the wizard stays; Cancel afterwards installs nothing.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin destinations

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE
wizard_click $WIZ_NEXT

wizard_settext $WIZ_PATH 'C:\Program Files\Sound'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 10000)
screenshot destination-pathdemand
check_contains "no product word: the demand is shown" "$(field message "$box")" Kelo
answer_box "$box" 1
check "no product word: the wizard stays" "$(robot windows --class TSetupForm | grep -c TSetupForm)" 1

wizard_settext $WIZ_PATH 'Q:\Kelo'
wizard_click $WIZ_NEXT
box=$(robot box --timeout 10000)
check "missing drive: the folder warning" "$(field message "$box")" "Can't create folder with such a name!"
answer_box "$box" 1
check "missing drive: the wizard stays" "$(robot windows --class TSetupForm | grep -c TSetupForm)" 1

wizard_click $WIZ_CANCEL
finish 30
check "exit code" "$EXIT_CODE" 0
check "no uninstall entry" "$(reg_listing 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo')" ""
e2e_end
