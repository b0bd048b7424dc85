# The wizard as a user sees it in English, Russian and Japanese: both steps
# photographed ($KELO_OUT/wizard-LANGUAGE-agreement.png and -options.png,
# cut to the form), the accept box and Next driven by the robot, and what
# the wizard decided read from the sample program's output.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin wizard_screens

# rect=LEFT,TOP,WIDTH,HEIGHT of the form, from the robot's line
form_geometry() {
  printf '%s\n' "$1" | sed -n 's/.* rect=\([-0-9]*\),\([-0-9]*\),\([0-9]*\),\([0-9]*\) .*/\3x\4+\1+\2/p' | head -n 1
}

shoot_form() {  # NAME
  local window
  window=$(robot painted --class TSetupForm --timeout 10000) || fail "$1: the wizard was not painted"
  screenshot "$1"
  convert "$KELO_OUT/$1.png" -crop "$(form_geometry "$window")" +repage "$KELO_OUT/$1.png"
}

while IFS='|' read -r language locale; do
  start "$locale" "$KELO_BIN/show_wizard.exe" "$language"
  window=$(robot wait --class TSetupForm --timeout 15000)
  check "$language: the wizard appears" "$([ -n "$window" ] && echo yes)" yes
  shoot_form "wizard-$language-agreement"

  dump=$(robot dump --class TSetupForm)
  next_enabled=$(printf '%s\n' "$dump" | grep ' id=1001 ' | sed -n 's/.* enabled=\([01]\).*/\1/p')
  check "$language: Next waits for the agreement" "$next_enabled" 0

  robot click --class TSetupForm --id 1002 >/dev/null   # accept
  robot click --class TSetupForm --id 1001 >/dev/null   # Next
  shoot_form "wizard-$language-options"
  dump=$(robot dump --class TSetupForm)
  group_visible=$(printf '%s\n' "$dump" | grep ' id=1010 ' | sed -n 's/.* visible=\([01]\).*/\1/p')
  check "$language: the options show after Next" "$group_visible" 1

  robot click --class TSetupForm --id 1001 >/dev/null   # Next: install
  finish 20
  check "$language: exit code" "$EXIT_CODE" 0
  check "$language: the wizard's decision" "$(tr -d '\r' <"$E2E_STDOUT")" \
    'proceed=1 folder=C:\Program Files\Kelo\ desktop=1 run=1'
done <<EOF2
english|en_US.UTF-8
russian|ru_RU.UTF-8
japanese|ja_JP.UTF-8
EOF2

e2e_end
