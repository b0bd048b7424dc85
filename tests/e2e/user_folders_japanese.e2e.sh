# A user whose profile is named in Japanese, on a Western system (code page
# 1252, which cannot spell it): the Kelo.lnk in the user's Startup folder
# and the user's old Start-menu group are removed by an install, and the
# group again by a move to another folder; nothing of them is left behind.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin user_folders_japanese

name=$(utf8 '\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88')  # テスト
profile="$(c_drive)/users/$name"
startup="$profile/Startup" group="$profile/Programs/Kelo"
# old_links: a Startup link and an old group with a link, as earlier
# versions left them.
old_links() {
  mkdir -p "$startup" "$group" && printf 'old startup link' >"$startup/Kelo.lnk" &&
    printf 'old group link' >"$group/Kelo 2.7.lnk" || fail "the old links could not be made"
}
old_links

# Both keys: Wine writes "Shell Folders" again from "User Shell Folders"
# whenever something asks the shell for the folder.  reg takes its arguments
# as the locale spells them.
reg_ja() { LC_ALL=ja_JP.UTF-8 "$KELO_WINE" reg "$@" /reg:64 </dev/null >/dev/null 2>&1; }
explorer='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
for folders in 'Shell Folders:REG_SZ' 'User Shell Folders:REG_EXPAND_SZ'; do
  for value in Startup Programs; do
    reg_ja add "$explorer\\${folders%%:*}" /v "$value" /t "${folders##*:}" /d "C:\\users\\$name\\$value" /f ||
      fail "could not name the user's $value folder"
  done
done
said=$(LC_ALL=ja_JP.UTF-8 "$KELO_WINE" reg query "$explorer\\Shell Folders" /v Startup /reg:64 </dev/null 2>/dev/null |
  iconv -f CP932 -t UTF-8 | tr -d '\r' | sed -n 's/^ *Startup *REG_SZ *//p')
check "arranged: the user's Startup folder" "$said" "C:\\users\\$name\\Startup"

# leftovers: what is in the two folders (a backup would show here).
leftovers() { (cd "$profile" && find Startup Programs -mindepth 1 | LC_ALL=C sort | tr '\n' '|'); }

install_reading_folder en_US.UTF-8
check_contains "install: the final message" "$(field message "$COMPLETION")" 'is now installed.'
check "install: exit code" "$EXIT_CODE" 0
check "install: Kelo.lnk and the old group are gone, nothing is left" "$(leftovers)" ""

old_links
start_installer en_US.UTF-8
wizard_wait || { fail "move: the wizard did not appear"; e2e_end; }
wizard_install 'C:\Apps\Kelo'
box=$(text_box 120000)
check_contains "move: the final message" "$(field message "$box")" 'is now installed.'
answer_box "$box" $IDOK
finish 60
check "move: exit code" "$EXIT_CODE" 0
check "move: Kelo.lnk and the old group are gone, nothing is left" "$(leftovers)" ""
e2e_end
