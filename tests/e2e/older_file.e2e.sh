# Reinstalling over an installation whose data bank is newer than the one
# carried: the installer asks before the older file replaces it.  Yes
# replaces it; No keeps the installed file and leaves no temporary copy.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin older_file

dir="$(PROGRAM_FILES_UNIX)/Kelo"
install_with_defaults en_US.UTF-8
check "first install" "$EXIT_CODE" 0
carried="$KELO_BIN/../payload/keac.3bs"

newer_bank() {  # the installed bank with a higher version byte (offset 6)
  printf '\xff' | dd of="$dir/keac.3bs" bs=1 seek=6 conv=notrunc status=none
  cp "$dir/keac.3bs" "$KELO_OUT/keac-newer.3bs"
}

for answer in yes no; do
  newer_bank
  start_installer en_US.UTF-8
  wizard_wait || { fail "$answer: the wizard did not appear"; continue; }
  wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT; wizard_click $WIZ_NEXT
  box=$(robot box --timeout 120000)
  [ $answer = yes ] && screenshot older-file-question
  check "$answer: the question's caption" "$(field caption "$box")" "Sound Question"
  check_contains "$answer: names the file" "$(field message "$box")" keac.3bs
  check "$answer: Yes and No" "$(field buttons "$box")" "6,7"
  if [ $answer = yes ]; then answer_box "$box" 6
  else answer_box "$box" 7; fi
  done_box=$(robot box --timeout 120000)
  check_contains "$answer: the installation completes" "$(field message "$done_box")" 'is now installed.'
  answer_box "$done_box" 1
  finish 60
  if [ $answer = yes ]; then
    check "yes: the carried bank replaced it" "$(cmp -s "$carried" "$dir/keac.3bs" && echo same)" same
  else
    check "no: the installed bank is kept" "$(cmp -s "$KELO_OUT/keac-newer.3bs" "$dir/keac.3bs" && echo same)" same
  fi
  check "$answer: no temporary copy" "$(find "$dir" -name '~*' | wc -l)" 0
done
e2e_end
