# Killing the installer while it replaces a large installed file: whatever
# the moment, the file is afterwards byte for byte the old one or the new
# one, or, between the two renames of the replacement, absent while its
# backup holds the old one; never a mix or a part.  The next start undoes
# the cut-off run before its wizard shows (the old file is back, no "~"
# copy or backup is left), says so once, and then completes.
#
# The moments come from a seeded schedule over the replacement of kena.3bs
# (8.8 MB) over an older installed copy, the phases by turn: before its "~"
# copy is begun, during and after that copy, and after the move; where in
# the phase is drawn from the seed.  The seed is printed and fixed unless
# KELO_KILL_SEED=N names another; KELO_KILLS=N sets how many kills are made
# (default 8).  Each kill stops the installer first and prints what the
# folder showed at that moment; a kill meant to come before the copy must
# find no copy begun.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin interrupted_replace

kill_schedule 8 kill_at
kill_at=$killer

dir="$(PROGRAM_FILES_UNIX)/Kelo"
payload=$KELO_BIN/../payload
new=$payload/kena.3bs
new_size=$(stat -c %s "$new")
# The older installed bank: the same name and version byte, other bytes and
# another size, so that a part of either file can never pass for a whole one.
old=$KELO_OUT/kena-old.3bs
{ printf 'kena\0\0\0\0\0\0\0\0\0\0\0\0'; yes 'kena older data bank of Kelo' | head -c 7000000; } >"$old"

same() { cmp -s "$1" "$2"; }
which_file() {  # the target as old, new or torn
  if same "$dir/kena.3bs" "$new"; then echo new
  elif same "$dir/kena.3bs" "$old"; then echo old
  elif [ -e "$dir/kena.3bs" ]; then echo "torn ($(stat -c %s "$dir/kena.3bs") bytes)"
  else echo missing; fi
}

# A whole installation with the wizard's defaults; $COMPLETION is the first
# box it shows (read until its message reads: text_box).
install_and_read_box() {
  start_installer en_US.UTF-8
  wizard_wait || { fail "the wizard did not appear"; return 1; }
  complete_and_read_box
}
complete_and_read_box() {
  wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT; wizard_click $WIZ_NEXT
  COMPLETION=$(text_box 120000)
  answer_box "$COMPLETION" 1
  finish 60
}

install_and_read_box
check "first install" "$EXIT_CODE" 0

# A point of phase K mod 4: before the copy (up to 0.1 s after the file
# before it in the list was replaced: the installer waits 128 ms after each
# file before it goes on), during the copy (at a random size), after the
# copy (up to 40 ms after its last byte: the flush, the version reads and the
# move take about 30 ms here), or up to 0.15 s after the move.
# Sets: phase name event amount delay (in this shell, which holds the seed).
random_point() {  # K
  local r=$((RANDOM << 15 | RANDOM))
  case $(($1 % 4)) in
    0) phase=before name=kedw.cok event=gone amount=0 delay=$((r % 100000)) ;;
    1) phase=during name=kena.3bs event=size amount=$((r % new_size)) delay=0 ;;
    2) phase=after-copy name=kena.3bs event=size amount=$new_size delay=$((r % 40000)) ;;
    3) phase=after-move name=kena.3bs event=gone amount=0 delay=$((r % 150000)) ;;
  esac
}

declare -A outcomes
for ((k = 1; k <= kills; k++)); do
  cp "$old" "$dir/kena.3bs"
  random_point "$k"
  start_own en_US.UTF-8 "${KELO_SETUP:-$KELO_BIN/KeloSetup.exe}"
  installer=$PID
  "$kill_at" "$installer" "$dir" "$name" "$event" "$amount" "$delay" 240 kena.3bs >"$KELO_OUT/kill_at.out" &
  watcher=$!
  if wizard_wait; then
    wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT; wizard_click $WIZ_NEXT
  else
    fail "kill $k: the wizard did not appear"
  fi
  wait "$watcher"; watched=$?
  if [ $watched -ne 0 ]; then
    fail "kill $k ($phase, ~$name $event $amount, +${delay}us): no kill (kill_at exit code $watched)"
    kill -KILL "$installer" 2>/dev/null
  fi
  wait "$installer" 2>/dev/null
  state=$(which_file)
  stray=$( [ -e "$dir/~kena.3bs" ] && echo "~kena.3bs $(stat -c %s "$dir/~kena.3bs") bytes" || echo "no ~kena.3bs")
  # What the folder showed at the kill: "~kena.3bs BYTES, kena.3bs BYTES"
  # (-1: not there).
  read -r copy_bytes target_bytes < <(sed -n 's/^killed: ~kena\.3bs \(-\{0,1\}[0-9]*\), kena\.3bs \(-\{0,1\}[0-9]*\)$/\1 \2/p' "$KELO_OUT/kill_at.out")
  if [ -z "${copy_bytes:-}" ]; then landed="unknown"
  elif [ "$copy_bytes" -lt 0 ] && [ "$target_bytes" = "$(stat -c %s "$old")" ]; then landed="before the copy"
  elif [ "$copy_bytes" -ge 0 ] && [ "$copy_bytes" -lt "$new_size" ]; then landed="during the copy ($copy_bytes bytes)"
  elif [ "$copy_bytes" -ge 0 ] && [ "$target_bytes" -lt 0 ]; then landed="between the renames"
  elif [ "$copy_bytes" -ge 0 ]; then landed="after the copy"
  elif [ "$target_bytes" = "$new_size" ]; then landed="after the move"
  else landed="elsewhere (~kena.3bs $copy_bytes, kena.3bs $target_bytes)"; fi
  echo "kill $k: $phase (~$name $event $amount, +${delay}us): landed $landed; kena.3bs is $state, $stray"
  [ $watched -eq 0 ] && [ "$phase" = before ] && check "kill $k: meant before the copy, landed" "$landed" "before the copy"
  case $state in
    old|new) outcomes[$phase]+=" $state" ;;
    missing) same "$(ls -d "$dir"/~kena.3bs.*.undo 2>/dev/null | head -n 1)" "$old" && outcomes[$phase]+=" aside" ||
               fail "kill $k: kena.3bs is missing and its backup is not the old one" ;;
    *) fail "kill $k: kena.3bs is $state" ;;
  esac

  # The next start undoes the cut-off run and says so once, before its wizard.
  start_installer en_US.UTF-8
  box=$(text_box 120000)
  check_contains "kill $k: the next start says it undid the run" "$(field message "$box")" Kelo
  check "kill $k: told in an information box" "$(field buttons "$box")" 1
  answer_box "$box" $IDOK
  wizard_wait || { fail "kill $k: the wizard did not appear"; continue; }
  check "kill $k: undone before the wizard: kena.3bs" "$(which_file)" old
  check "kill $k: undone before the wizard: no copy or backup" "$(find "$dir" -name '~*' | wc -l)" 0
  # Then it completes without a question.
  complete_and_read_box
  check_contains "kill $k: the next run completes" "$(field message "$COMPLETION")" 'is now installed.'
  check "kill $k: exit code of the next run" "$EXIT_CODE" 0
  check "kill $k: kena.3bs is the new one" "$(which_file)" new
  check "kill $k: no temporary copy or backup is left" "$(find "$dir" -name '~*' | wc -l)" 0
done
for phase in "${!outcomes[@]}"; do echo "outcomes $phase:${outcomes[$phase]}"; done
e2e_end
