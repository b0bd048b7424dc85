#!/bin/bash
# Language selection under real Wine locales: the shipped modules in an
# install folder's "language\" (the reference list as "!codes.lng"), loaded
# by a probe that starts up as KeloSetup.exe does.  The user's locale picks
# the module; the product's user setting "LangFile" overrides it.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin language_selection

payload=$(cd "$KELO_BIN/../payload" && pwd) || { fail "no payload folder"; e2e_end; }
folder="$PREFIX/drive_c/kelo"
mkdir -p "$folder/language"
for f in "$payload"/*.lng; do
  name=$(basename "$f")
  [ "$name" = codes.lng ] && name='!codes.lng'
  cp "$f" "$folder/language/$name"
done

probe() {  # LOCALE: runs the probe, leaves its output in $out
  start "$1" "$KELO_BIN/language_probe.exe" 'C:\kelo'
  finish 30
  out=$(tr -d '\r' <"$E2E_STDOUT")
}

# locale | LCID that Wine gives | module chosen
while IFS='|' read -r locale lcid module; do
  probe "$locale"
  check "$locale: loading succeeds" "$EXIT_CODE $(field result "$out")" "0 1"
  check "$locale: user locale" "$(field lcid "$out")" "$lcid"
  check "$locale: module" "$(field module "$out")" "$module"
  check "$locale: no box" "$(field result "$out") boxes=$(grep -c '^box=' <<<"$out")" "1 boxes=0"
done <<LIST
en_US.UTF-8|1033|english.lng
ru_RU.UTF-8|1049|russian.lng
de_DE.UTF-8|1031|german.lng
ja_JP.UTF-8|1041|japanese.lng
sr_RS@cyrillic|10266|english.lng
sr_RS@latin|9242|english.lng
LIST

# The user's own choice, whatever the locale; a name that differs in case
# from every file, or that is not a string, changes nothing.
reg_add() { "$KELO_WINE" reg add "HKCU\\Software\\Q's\\Kelo" /v LangFile /t "$1" /d "$2" /f >/dev/null 2>&1; }
reg_add REG_SZ german.lng
probe ru_RU.UTF-8
check "LangFile german.lng under ru_RU: module" "$(field module "$out")" german.lng
check "LangFile german.lng under ru_RU: language id" "$(field languageid "$out")" 1031
probe ja_JP.UTF-8
check "LangFile german.lng under ja_JP: module" "$(field module "$out")" german.lng
reg_add REG_SZ serbian.lng
probe en_US.UTF-8
check "LangFile serbian.lng under en_US: module" "$(field module "$out")" serbian.lng
check "LangFile serbian.lng under en_US: charset" "$(field charset "$out")" 204
reg_add REG_SZ German.lng
probe ja_JP.UTF-8
check "LangFile German.lng (case differs): locale choice stands" "$(field module "$out")" japanese.lng
reg_add REG_DWORD 7
probe de_DE.UTF-8
check "LangFile as a number: locale choice stands" "$(field module "$out")" german.lng
check "LangFile as a number: no box" "$(field result "$out") boxes=$(grep -c '^box=' <<<"$out")" "1 boxes=0"

# Without the required module the setup cannot go on.
rm "$folder/language/english.lng"
probe en_US.UTF-8
check "english.lng missing: loading fails" "$EXIT_CODE $(field result "$out")" "1 0"
check "english.lng missing: the box" "$(sed -n 's/^box=//p' <<<"$out" | head -n 1)" "Can't work with no english.lng file!"

e2e_end
