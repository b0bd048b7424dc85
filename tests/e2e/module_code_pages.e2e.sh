# The module's texts read right whatever the system's code page: under each
# locale the installer chooses a module and decodes its bytes with the
# module's own code page, and every text reaches the user as Unicode.  The
# key case is Kazakh: the Russian module (Windows-1251) on a system whose
# ANSI code page is UTF-8 (65001).  For each locale the robot reads, through
# the W functions: the wizard's caption, title, check box and Next button,
# a warning box, the completion box, the names of the Start-menu and desktop
# links, and the uninstall entry's DisplayName and Publisher.  Each is
# compared with the shipped module's own text, converted by iconv.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin module_code_pages

payload=$(cd "$KELO_BIN/../payload" && pwd) || { fail "no payload folder"; e2e_end; }

# module_text FILE KEY CODEPAGE [block]: the entry's first line (or, with
# "block", its lines joined with CR LF) as UTF-8.  Keys are matched in any
# letter case at the start of a line, as the installer matches them.
module_text() {
  LC_ALL=C awk -v key="[$(printf '%s' "$2" | tr 'A-Z' 'a-z')]" -v block="${4:-}" '
    { sub(/\r$/, "") }
    state == 1 { out = $0; state = 2; if (block == "") exit; next }
    state == 2 { if ($0 ~ /^[\001- ]*$/) exit; out = out "\r\n" $0; next }
    substr(tolower($0), 1, length(key)) == key { state = 1 }
    END { printf "%s", out }' "$payload/$1" | iconv -f "$3" -t UTF-8
}
# The robot prints CR and LF as \r and \n.
escaped() { printf '%s' "$1" | sed -e ':a;N;$!ba' -e 's/\r/\\r/g; s/\n/\\n/g'; }

programs='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
desktop='C:\users\Public\Desktop'
entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo'
kelo_ru=$(utf8 '\xd0\x9a\xd0\xb5\xd0\xbb\xd0\xbe')
publisher_ru=$(utf8 '\xd0\x9e\xd1\x80\xd0\xbc\xd0\xb8\xd0\xba\xd1\x81')

# LOCALE MODULE CODEPAGE RUSSIAN-UI SCREENSHOT
while read -r locale module codepage russian shot; do
  echo "--- $locale: $module ($codepage)"
  e2e_reset
  name=$(module_text "$module" ProgName "$codepage")
  next=$(module_text "$module" Next "$codepage")
  check "$locale: the module has a name and a Next text" "$([ -n "$name" ] && [ -n "$next" ] && echo yes)" yes

  start_installer "$locale"
  wizard_wait || { fail "$locale: the wizard did not appear"; continue; }
  [ "$shot" != - ] && screenshot "$shot"
  dump=$(wizard_dump)
  check "$locale: wizard caption" "$(printf '%s\n' "$dump" | head -n 1 | sed -n 's/.* text="\(.*\)"$/\1/p')" "$name"
  check "$locale: Next button" "$(control_field "$dump" $WIZ_NEXT text)" "$next"
  check "$locale: agreement check box" "$(control_field "$dump" $WIZ_LICENCE text)" \
    "$(module_text "$module" PostLicence "$codepage")"
  check "$locale: Cancel button" "$(control_field "$dump" $WIZ_CANCEL text)" \
    "$(module_text "$module" Cancel "$codepage")"

  # A folder without the product word: the module's warning, in its language.
  wizard_click $WIZ_LICENCE
  wizard_click $WIZ_NEXT
  wizard_settext $WIZ_PATH 'C:\Music'
  wizard_click $WIZ_NEXT
  box=$(text_box 60000)
  check "$locale: warning caption" "$(field caption "$box")" "$name"
  check "$locale: warning text" "$(field message "$box")" \
    "$(escaped "$(module_text "$module" PathDemand "$codepage" block)")"
  answer_box "$box" 1
  wizard_settext $WIZ_PATH 'C:\Program Files\Kelo'
  wizard_click $WIZ_NEXT
  box=$(text_box 120000)
  check_contains "$locale: completion box names the product" "$(field message "$box")" "$name 2.8.6d.84"
  answer_box "$box" 1
  finish 60
  check "$locale: exit code" "$EXIT_CODE" 0

  group=Kelo
  [ "$russian" = yes ] && group=$kelo_ru
  links=$(LC_ALL=en_US.UTF-8 robot files "$programs\\$group")
  check_contains "$locale: Start-menu link named by the module" "$links" "$name.lnk"
  check_contains "$locale: uninstall link named by the module" "$links" \
    "$(module_text "$module" Uninstall "$codepage").lnk"
  check_contains "$locale: desktop link named by the module" "$(robot files "$desktop")" "$name.lnk"
  check "$locale: entry's DisplayName" "$(robot regvalue "$entry" DisplayName)" "$name"
  publisher=Tamrel
  [ "$russian" = yes ] && publisher=$publisher_ru
  check "$locale: entry's Publisher" "$(robot regvalue "$entry" Publisher)" "$publisher"
done <<'LIST'
en_US.UTF-8 english.lng CP1252 no -
ru_RU.UTF-8 russian.lng CP1251 yes -
kk_KZ.UTF-8 russian.lng CP1251 yes wizard-kazakh-agreement
ja_JP.UTF-8 japanese.lng CP932 no -
zh_CN.UTF-8 Simplified_Chinese.lng CP936 no wizard-chinese-agreement
ko_KR.UTF-8 korean.lng CP949 no -
LIST
e2e_end
