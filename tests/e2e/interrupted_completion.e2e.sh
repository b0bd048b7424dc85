# The whole KeloSetup.exe killed at a moment of its completion over an older
# installation (tests/e2e/lib.sh, older_installation), each time in a fresh
# copy of that installation, and then started again: the new start says once
# that an interrupted installation was undone, and once its wizard shows,
# the folder, the entry, the links and the marks are byte for byte as a
# Cancel on the wizard would have left them, and nothing else of the cut-off
# run is on the drive (no "~" copy, backup or journal).  Run to the end, it
# then completes, to the same state as an upgrade that nothing interrupted.
#
# The moments come from a seeded schedule, spread in turn over three stretches
# of the completion, each seen from outside through the file system:
#   entry  up to 30 ms after the user's Startup link is gone (the first step),
#          while the mark, the entry and the groups are written;
#   files  up to 150 ms after a random program file stopped being the old one;
#   links  up to 10 ms after a random link was made anew.
# Each kill is followed by where it landed, read from what it left (how many
# program files are new, old or neither, which links are new, what else is
# in the folder), and every outcome is listed at the end.  Each kill must
# land in its stretch: one that came too late (after its stretch, or after
# the completion had ended) is made again sooner after its event, up to
# three times; one that still misses its stretch fails the scenario.  A kill
# that came only after the completion had ended (every link made, the
# backups gone) cut nothing off: the new start then finds the upgrade as it
# was made.
# The seed is printed and fixed unless KELO_KILL_SEED=N names another (which
# replays that schedule); KELO_KILLS=N sets how many kills are made (default
# 3, one per stretch; scripts/kill_completion.sh makes many more).
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin interrupted_completion

kill_schedule 3 kill_on
kill_on=$killer

folder='C:\Program Files\Kelo'
dir="$(PROGRAM_FILES_UNIX)/Kelo"
links=("$(GROUP_UNIX)/Kelo.lnk" "$(GROUP_UNIX)/Uninstall the program.lnk" "$(DESKTOP_UNIX)/Kelo.lnk")
state=$KELO_OUT/interrupted_completion
# The program files that only the completion writes: the preparation has
# put the uninstaller in place before the wizard shows.
written=()
for f in "${PROGRAM_FILES[@]}"; do [ "$f" = uninstall.exe ] || written+=("$f"); done

# The whole schedule first, in this shell, so that a seed gives it again.
stretches=() paths=() events=() delays=()
for ((k = 0; k < kills; k++)); do
  r=$((RANDOM << 15 | RANDOM))
  case $((k % 3)) in
    0) stretches+=(entry) paths+=("$(STARTUP_UNIX)/Kelo.lnk") events+=(gone) delays+=($((r % 30000))) ;;
    1) stretches+=(files) paths+=("$dir/${written[RANDOM % ${#written[@]}]}") events+=(changed)
       delays+=($((r % 150000))) ;;
    2) stretches+=(links) paths+=("${links[RANDOM % ${#links[@]}]}") events+=(new) delays+=($((r % 10000))) ;;
  esac
done

older_installation
prefix_save older
older="$KELO_RIG/prefixes/$E2E_NAME.older/drive_c/Program Files/Kelo"
cancel_state "$state.cancel" "$folder"

# The links hold their target's times, so the links of two completed runs
# differ in their bytes: compared by name there.
without_link_bytes() { sed 's/^\(file "[^"]*\.lnk"\) .*/\1/' "$1"; }
# An upgrade that nothing interrupts: the state every completed run must
# reach.
prefix_restore older
start_installer en_US.UTF-8
wizard_wait || fail "upgrade: the wizard did not appear"
wizard_install
boxes_to_the_end 300
check "upgrade: exit code" "$EXIT_CODE" 0
check_contains "upgrade: completed" "$(last_box)" 'is now installed.'
state_dump "$state.complete" "$folder"
drive_listing "$state.complete.drive"

# landing: where the cut-off run was, from what it left (in this shell).
landing() {
  local f new=0 old=0 other=() link_state=() l strays
  for f in "${written[@]}"; do
    if cmp -s "$dir/$f" "$(PAYLOAD_DIR)/$f"; then new=$((new + 1))
    elif cmp -s "$dir/$f" "$older/$f"; then old=$((old + 1))
    else other+=("$f $( [ -e "$dir/$f" ] && echo "$(stat -c %s "$dir/$f") bytes" || echo missing)"); fi
  done
  for l in "${links[@]}"; do
    if cmp -s "$l" "$KELO_RIG/prefixes/$E2E_NAME.older/${l#"$PREFIX"/}"; then link_state+=(old)
    elif [ -e "$l" ]; then link_state+=(new); else link_state+=(missing); fi
  done
  strays=$(cd "$dir" && find . -maxdepth 1 -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${PROGRAM_FILES[@]}") | tr '\n' ' ')
  if [ -e "$(STARTUP_UNIX)/Kelo.lnk" ]; then landed=before
  elif [ $old -eq ${#written[@]} ]; then landed=entry
  elif [ $new -lt ${#written[@]} ] || ! [[ " ${link_state[*]} " == *" new "* ]]; then landed=files
  # every link made and the backups gone: the completion had ended
  elif [ "${link_state[*]}" = "new new new" ] && [ -z "$strays" ]; then landed=after-the-end
  else landed=links; fi
  left="program files: $new new, $old old${other:+, }$(IFS=,; echo "${other[*]}"); links (program, uninstaller, desktop): ${link_state[*]}; others in the folder: ${strays:-none}"
}

# The stretches in the order the completion passes them.
order_of() {
  case $1 in before) echo 0 ;; entry) echo 1 ;; files) echo 2 ;; links) echo 3 ;; after-the-end) echo 4 ;; esac
}
# cut_off K DELAY: a fresh copy of the older installation, the installer
# started over it and killed DELAY us after kill K's event; then where it
# landed (landing).  False when no kill was made.
cut_off() {
  local k=$1 delay=$2 watched
  moment="${stretches[k]}: ${events[k]} ${paths[k]#"$PREFIX"/drive_c/}, +${delay}us"
  prefix_restore older
  start_own en_US.UTF-8 "${KELO_SETUP:-$KELO_BIN/KeloSetup.exe}"
  installer=$PID
  "$kill_on" "$installer" "${paths[k]}" "${events[k]}" "$delay" 240 >"$state.kill_on" &
  watcher=$!
  if wizard_wait; then wizard_install; else fail "kill $n: the wizard did not appear"; fi
  wait "$watcher"; watched=$?
  if [ $watched -ne 0 ]; then
    fail "kill $n ($moment): no kill (kill_on exit code $watched)"
    kill -KILL "$installer" 2>/dev/null
  fi
  wait "$installer" 2>/dev/null
  landing
  echo "kill $n ($moment): $(sed "s|^$PREFIX/drive_c/||" "$state.kill_on")"
  echo "kill $n: landed in $landed (meant for ${stretches[k]}): $left"
  [ $watched -eq 0 ]
}

declare -A outcomes
for ((k = 0; k < kills; k++)); do
  n=$((k + 1)) delay=${delays[k]}
  # Each kill must land in its stretch, or it tries nothing of what it is
  # meant for.  One that came too late (the machine was slower than the
  # schedule) is made again sooner after its event, at last at once; one
  # that landed anywhere else fails.
  for attempt in 1 2 3 4; do
    cut_off "$k" "$delay" || break
    [ "$landed" = "${stretches[k]}" ] && { echo "ok: kill $n landed in ${stretches[k]}"; break; }
    if [ "$(order_of "$landed")" -gt "$(order_of "${stretches[k]}")" ] && [ $attempt -lt 4 ]; then
      delay=$(( attempt == 3 ? 0 : delay / 4 ))
      echo "kill $n came too late for ${stretches[k]}: again, +${delay}us after its event"
      continue
    fi
    fail "kill $n landed in $landed, not in ${stretches[k]} (attempt $attempt)"
    break
  done

  # The next start: one box that says what was undone, then the wizard.
  start_installer en_US.UTF-8
  boxes_before_wizard
  if ! wizard_wait 1000; then
    fail "kill $n: the wizard of the next start did not appear"
    WINEPREFIX=$PREFIX wineserver -k 2>/dev/null
    continue
  fi
  state_dump "$state.$n" "$folder"
  drive_listing "$state.$n.drive"
  if [ "$landed" = after-the-end ]; then
    # Not cut off: a new start over the upgraded installation.
    check "kill $n: no box before the wizard" "${before[*]}" ""
    check_same_state "kill $n: at the wizard, as the upgrade left it" \
      <(without_link_bytes "$state.complete") <(without_link_bytes "$state.$n")
    check_same_state "kill $n: at the wizard, nothing else on the drive" "$state.complete.drive" "$state.$n.drive"
    outcome=$([ -z "$(diff <(without_link_bytes "$state.complete") <(without_link_bytes "$state.$n"))" ] &&
      echo "as upgraded" || echo "NOT as upgraded")
  else
    check "kill $n: one box before the wizard" "${#before[@]}" 1
    check_module_message "kill $n" "${before[0]:-}" InterruptedUndone
    check_same_state "kill $n: at the wizard, as a Cancel would have left it" "$state.cancel" "$state.$n"
    check_same_state "kill $n: at the wizard, nothing else of the cut-off run" "$state.cancel.drive" "$state.$n.drive"
    outcome=$([ -z "$(diff "$state.cancel" "$state.$n")" ] && [ -z "$(diff "$state.cancel.drive" "$state.$n.drive")" ] &&
      echo undone || echo "NOT undone")
  fi
  echo "kill $n: at the next start's wizard: $outcome"

  wizard_install
  boxes_to_the_end 300
  check "kill $n: the run after it, exit code" "$EXIT_CODE" 0
  check_contains "kill $n: the run after it completes" "$(last_box)" 'is now installed.'
  state_dump "$state.$n.complete" "$folder"
  check_same_state "kill $n: then as an upgrade that nothing interrupted" \
    <(without_link_bytes "$state.complete") <(without_link_bytes "$state.$n.complete")
  drive_listing "$state.$n.complete.drive"
  check_same_state "kill $n: then nothing else on the drive" "$state.complete.drive" "$state.$n.complete.drive"
  outcomes[$landed]+=" $n:${outcome// /-}"
done
for stretch in "${!outcomes[@]}"; do echo "outcomes $stretch:${outcomes[$stretch]}"; done
e2e_end
