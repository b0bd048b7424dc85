# Destinations refused on the options step before anything is written: a
# folder of 250 characters, whose path leaves no room for the longest name
# that installing there writes, and a drive too small for the files (a 4 MB
# tmpfs as drive K:).  Each gives its message, nothing is written there, and
# the wizard stays on the options step; Cancel afterwards installs nothing.
# Without root no tmpfs can be mounted: the drive's part is then skipped, and
# the scenario reports a skip unless the path's part failed; as root a
# mount that fails is a failure.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin refused_destinations

# The robot writes a backslash in a text as "\\" and a line break as "\r\n".
escaped() { printf '%s' "${1//\\/\\\\}"; }
# The form is there, its options showing, the typed folder in its field.
wizard_stays() {  # WHAT FOLDER
  local dump
  check "$1: the wizard stays" "$(robot windows --class TSetupForm | grep -c TSetupForm)" 1
  dump=$(wizard_dump)
  check "$1: on the options step" "$(control_field "$dump" $WIZ_PATH visible)" 1
  check "$1: the folder as typed" "$(control_field "$dump" $WIZ_PATH text)" "$(escaped "$2")"
}
# refusal WHAT FOLDER: types the folder, presses Next and prints the message
# of the box that follows (a screenshot shows it), then closes the box.
refusal() {
  local box
  wizard_settext $WIZ_PATH "$2"
  wizard_click $WIZ_NEXT
  box=$(robot box --timeout 10000) || { fail "$1: no message"; return; }
  screenshot "refused-${1// /-}"
  field message "$box"
  answer_box "$box" 1
}

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE
wizard_click $WIZ_NEXT

# 250 characters: another folder than the prepared one, so the language
# modules go there too, and the backup a replaced module would wait under,
# "language\~Simplified_Chinese.lng.0123abcd.undo" (46), leaves 259 - 46 - 1 = 212
# for the folder.
segment=$(printf 'segment%031d' 0)
long='C:\Kelo long'
for i in 1 2 3 4 5 6; do long="$long\\$segment"; done
long="$long\\end"
check "the long folder's length" "${#long}" 250
message=$(refusal "long path" "$long")
check_contains "long path: the message says so" "$message" \
  "The path of the destination folder is too long for the program's files:\\r\\n$(escaped "$long")\\r\\n"
check_contains "long path: the longest that fits" "$message" "at most 212 characters."
wizard_stays "long path" "$long"
check "long path: nothing written" "$([ -e "$(c_drive)/Kelo long" ] && echo written || echo none)" none

# Mode 755: only its owner, the user that runs Wine, may change the drive's
# root (a tmpfs is 1777 otherwise, which Wine reads as a root that anyone
# may empty, and the options step refuses such a drive).
tmpfs=$KELO_OUT/refused_destinations.tmpfs
mkdir -p "$tmpfs"
if mount_tmpfs "$tmpfs" mode=755,size=4m "small drive"; then
  trap 'umount "$tmpfs"; _e2e_cleanup' EXIT
  ln -sfn "$tmpfs" "$PREFIX/dosdevices/k:"
  message=$(refusal "small drive" 'K:\Kelo')
  check_contains "small drive: the message names the drive" "$message" \
    "There is not enough free space on K:\\\\ for the program's files.\\r\\n"
  # The payload's some 20 MB against the drive's 4 MB, both as Explorer
  # writes them.
  needed=$(printf '%s\n' "$message" | sed -n 's/.*Needed: \([0-9.]* [KMG]B\), free: .*/\1/p')
  check "small drive: the space needed" "$(printf '%s' "$needed" | grep -c '^[1-9][0-9]\.[0-9] MB$')" 1
  check_contains "small drive: the free space" "$message" ", free: 4.00 MB."
  wizard_stays "small drive" 'K:\Kelo'
  check "small drive: nothing written" "$(ls -A "$tmpfs")" ""
fi

wizard_click $WIZ_CANCEL
finish 30
check "exit code" "$EXIT_CODE" 0
check "no uninstall entry" "$(reg_listing 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo')" ""
e2e_end
