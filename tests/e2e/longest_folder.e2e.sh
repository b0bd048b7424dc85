# The longest install folder that the options step accepts, taken at its
# word: the refusal of a folder that is too long says how long one may be
# (N characters); a folder of N + 1 is refused, one of exactly N is
# accepted, and an installation there completes with every program file and
# language module whole.  An upgrade in that folder then completes too,
# though each replaced file waits under its backup name, the longest name
# the run writes, and leaves no backup behind.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin longest_folder

# folder_of LENGTH: a folder under C:\ of exactly LENGTH characters.
folder_of() {
  local path='C:\Kelo long' rest
  while [ ${#path} -lt "$1" ]; do
    rest=$(( $1 - ${#path} - 1 ))
    [ $rest -gt 40 ] && rest=40
    # no part of one letter only after a long one: split the last 41 evenly
    [ $rest -lt 40 ] || [ $(( $1 - ${#path} - 41 )) -ne 1 ] || rest=20
    path="$path\\$(printf '%*s' "$rest" '' | tr ' ' d)"
  done
  printf '%s' "$path"
}
unix_of() { local p=${1#C:\\}; printf '%s/%s' "$(c_drive)" "${p//\\//}"; }
# refusal FOLDER: types it, presses Next, prints the box's message and
# closes the box; nothing when no box came.
refusal() {
  local box
  wizard_settext $WIZ_PATH "$1"
  wizard_click $WIZ_NEXT
  box=$(robot box --timeout 10000) || return 0
  field message "$box"
  answer_box "$box" $IDOK
}

start_installer en_US.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE
wizard_click $WIZ_NEXT
wizard_click $WIZ_RUN

message=$(refusal "$(folder_of 250)")
longest=$(printf '%s\n' "$message" | sed -n 's/.*at most \([0-9]*\) characters\..*/\1/p')
[ -n "$longest" ] || { fail "a folder of 250 characters: no longest length in [$message]"; e2e_end; }
echo "the longest folder accepted: $longest characters"
folder=$(folder_of $((longest + 1)))
check "the folder of $((longest + 1)) characters" "${#folder}" $((longest + 1))
check_contains "$((longest + 1)) characters: refused" "$(refusal "$folder")" "at most $longest characters."

folder=$(folder_of "$longest")
check "the folder of $longest characters" "${#folder}" "$longest"
wizard_settext $WIZ_PATH "$folder"
wizard_click $WIZ_NEXT
boxes_to_the_end 300
check "first install: exit code" "$EXIT_CODE" 0
check "first install: one box" "${#BOXES[@]}" 1
check_contains "first install: completed" "$(last_box)" 'is now installed.'

dir=$(unix_of "$folder")
payload=$(PAYLOAD_DIR)
whole() {  # WHAT
  local f missing=()
  for f in "${PROGRAM_FILES[@]}"; do cmp -s "$dir/$f" "$payload/$f" || missing+=("$f"); done
  for f in "$payload"/*.lng; do
    case $(basename "$f") in codes.lng) cmp -s "$dir/language/!codes.lng" "$f" || missing+=('!codes.lng') ;;
      *) cmp -s "$dir/language/$(basename "$f")" "$f" || missing+=("$(basename "$f")") ;; esac
  done
  check "$1: every program file and language module whole (not: ${missing[*]})" "${#missing[@]}" 0
  check "$1: no backup or copy left" "$(cd "$dir" && find . -name '~*')" ""
}
whole "first install"
longest_path=$(cd "$(c_drive)" && find "${dir#"$(c_drive)"/}" | awk '{ if (length($0) > n) n = length($0) } END { print n + 3 }')
echo "the longest path written: $longest_path characters"

# Other bytes in every program file (the same versions, so no question is
# asked): the upgrade replaces each, and each waits under its backup name.
for f in "${PROGRAM_FILES[@]}"; do printf '\nan older build of %s\n' "$f" >>"$dir/$f"; done
start_installer en_US.UTF-8
if wizard_wait; then
  check "upgrade: the wizard proposes the folder" "$(control_field "$(wizard_dump)" $WIZ_PATH text)" \
    "$(printf '%s\\' "$folder" | sed 's/\\/\\\\/g')"
  wizard_install
  boxes_to_the_end 300
else
  fail "upgrade: the wizard did not appear"
fi
check "upgrade: exit code" "$EXIT_CODE" 0
check "upgrade: one box" "${#BOXES[@]}" 1
check_contains "upgrade: completed" "$(last_box)" 'is now installed.'
whole "upgrade"
e2e_end
