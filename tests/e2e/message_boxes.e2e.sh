# The installer's message boxes as a user sees them, read by the robot: the
# built-in texts in English or in Russian by the user's locale, with the
# matching caption.  (Their flags are checked by the Windows-side tests: Wine
# does not show MB_TOPMOST in the box's extended style.)
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin message_boxes

# "Кело", "Нет доступа к системному реестру", "Не удаётся создать ярлык"
ru_caption=$(printf '\xd0\x9a\xd0\xb5\xd0\xbb\xd0\xbe')
ru_error=$(printf '\xd0\x9d\xd0\xb5\xd1\x82 \xd0\xb4\xd0\xbe\xd1\x81\xd1\x82\xd1\x83\xd0\xbf\xd0\xb0 \xd0\xba \xd1\x81\xd0\xb8\xd1\x81\xd1\x82\xd0\xb5\xd0\xbc\xd0\xbd\xd0\xbe\xd0\xbc\xd1\x83 \xd1\x80\xd0\xb5\xd0\xb5\xd1\x81\xd1\x82\xd1\x80\xd1\x83')
ru_warning=$(printf '\xd0\x9d\xd0\xb5 \xd1\x83\xd0\xb4\xd0\xb0\xd1\x91\xd1\x82\xd1\x81\xd1\x8f \xd1\x81\xd0\xbe\xd0\xb7\xd0\xb4\xd0\xb0\xd1\x82\xd1\x8c \xd1\x8f\xd1\x80\xd0\xbb\xd1\x8b\xd0\xba')

# locale kind caption message
while IFS='|' read -r locale kind caption message; do
  start "$locale" "$KELO_BIN/box_probe.exe" "$kind"
  box=$(robot box --timeout 15000)
  check "$locale $kind: a box appears" "$([ -n "$box" ] && echo yes)" yes
  check "$locale $kind: caption" "$(field caption "$box")" "$caption"
  check "$locale $kind: message" "$(field message "$box")" "$message"
  check "$locale $kind: only an OK button" "$(field buttons "$box")" "1"
  [ "$kind" = warning ] && screenshot "box-$kind-${locale%%.*}"
  answer_box "$box" 1
  finish 20
  check "$locale $kind: the program ends after OK" "$EXIT_CODE" 1
done <<EOF2
en_US.UTF-8|error|Kelo|No access to system registry
ru_RU.UTF-8|error|$ru_caption|$ru_error
en_US.UTF-8|warning|Kelo|Can't create a shortcut
ru_RU.UTF-8|warning|$ru_caption|$ru_warning
ru_RU.UTF-8|localized|$ru_caption|Localized warning
EOF2

e2e_end
