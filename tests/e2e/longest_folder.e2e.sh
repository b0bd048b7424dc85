# The longest install folder that the options step accepts, taken at its
# word: the refusal of a folder that is too long says how long one may be
# (N characters); a folder of N + 1 is refused, one of exactly N is
# accepted.  The installation there is a move from the default folder into
# a folder of N characters that already holds the files of an earlier copy
# (other bytes, the same versions): every program file and language module
# is written there again, each replaced one waiting under its backup name,
# the longest names the run writes ("language\~Simplified_Chinese.lng.undo"
# and the like), and the run completes with every file whole and no backup
# left.  Every name the run makes is watched from outside (name_watch.c):
# the longest full path among them is exactly 259 characters, Windows'
# limit (Wine takes longer ones, so a rule that allowed one more character
# would not fail the run here; it fails this measure).
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin longest_folder

# folder_of LENGTH: a folder under C:\ of exactly LENGTH characters.
folder_of() {
  local path='C:\Kelo long' rest
  while [ ${#path} -lt "$1" ]; do
    rest=$(( $1 - ${#path} - 1 ))
    [ $rest -gt 40 ] && rest=40
    # never a last part without a letter: the last 41 split in two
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

install_with_defaults en_US.UTF-8
check "the installation in the default folder" "$EXIT_CODE" 0
installed="$(PROGRAM_FILES_UNIX)/Kelo"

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
dir=$(unix_of "$folder")
# An earlier copy there: the installation's files with other bytes.
mkdir -p "$dir" && cp -a "$installed/." "$dir/" || fail "the earlier copy cannot be made"
for f in "${PROGRAM_FILES[@]}"; do printf '\nan older build of %s\n' "$f" >>"$dir/$f"; done
for f in "$dir"/language/*.lng; do printf '\r\n' >>"$f"; done
# Every name the run makes there, however briefly, so that the longest
# path it writes can be measured.
watch=$KELO_OUT/name_watch
cc -O2 -o "$watch" "$KELO_SOURCE/tests/e2e/name_watch.c" || fail "cannot build name_watch"
made=$KELO_OUT/longest_folder.made
: >"$made"
# The watcher says "watching" once its watches are set: read from a FIFO,
# that line is the event to wait for.
rm -f "$made.ready"; mkfifo "$made.ready"
"$watch" "$made" "$dir" "$dir/language" >"$made.ready" &
watcher=$!
ready=
read -r -t 30 ready <"$made.ready"
check "the folder is watched" "$ready" watching
wizard_settext $WIZ_PATH "$folder"
wizard_click $WIZ_NEXT
boxes_to_the_end 300
kill "$watcher"; wait "$watcher" 2>/dev/null
# As Windows spells them: the folder, a backslash, the name below it.
longest_made=$(sed "s|^$dir/||" "$made" | awk -v base=${#folder} '{ n = base + 1 + length($0); if (n > max) { max = n; name = $0 } } END { print max, name }')
echo "the longest path the run wrote: $longest_made (of $(wc -l <"$made") names made)"
check "the move: the longest path written is the longest Windows takes, 259 characters" "${longest_made%% *}" 259
check "the move: exit code" "$EXIT_CODE" 0
check "the move: one box" "${#BOXES[@]}" 1
check_contains "the move: completed" "$(last_box)" 'is now installed.'

payload=$(PAYLOAD_DIR)
missing=()
for f in "${PROGRAM_FILES[@]}"; do cmp -s "$dir/$f" "$payload/$f" || missing+=("$f"); done
for f in "$payload"/*.lng; do
  case $(basename "$f") in codes.lng) cmp -s "$dir/language/!codes.lng" "$f" || missing+=('!codes.lng') ;;
    *) cmp -s "$dir/language/$(basename "$f")" "$f" || missing+=("$(basename "$f")") ;; esac
done
check "the move: every program file and language module written whole (not: ${missing[*]})" "${#missing[@]}" 0
check "the move: no backup or copy left" "$(cd "$dir" && find . -name '~*')" ""
check "the move: the entry names the folder" "$(reg_value "$UNINSTALL_KEY" InstallLocation)" "$folder"
e2e_end
