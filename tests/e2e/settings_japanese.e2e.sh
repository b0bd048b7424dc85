# Under a Japanese system (code page 932, two bytes for each of these
# characters), settings under HKEY_USERS\.DEFAULT whose value and subkey names
# are Japanese arrive whole under the user's key, and only then is the
# .DEFAULT copy removed.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin settings_japanese

folder_value=$(utf8 '\xe9\x9f\xb3\xe6\xa5\xbd\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80')  # 音楽フォルダ
last_song=$(utf8 '\xe6\x9c\x80\xe5\xbe\x8c\xe3\x81\xae\xe6\x9b\xb2')                           # 最後の曲
playlist=$(utf8 '\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4\xe3\x83\xaa\xe3\x82\xb9\xe3\x83\x88')     # プレイリスト
music=$(utf8 'D:\\\xe9\x9f\xb3\xe6\xa5\xbd')                                                 # D:\音楽
default_key="HKU\\.DEFAULT\\Software\\Q's\\Kelo"
user_key="HKCU\\Software\\Q's\\Kelo"

# reg takes its arguments as the locale spells them, and prints in the
# console's code page, 932 under ja_JP.
reg_ja() { LC_ALL=ja_JP.UTF-8 "$KELO_WINE" reg "$@" /reg:64 </dev/null; }
listing_ja() { reg_ja query "$1" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r'; }

reg_ja add "$default_key" /v "$folder_value" /t REG_SZ /d "$music" /f >/dev/null 2>&1 ||
  fail "could not write $folder_value"
reg_ja add "$default_key\\$playlist" /v "$last_song" /t REG_SZ /d Kelo /f >/dev/null 2>&1 ||
  fail "could not write $last_song"
check "arranged: the value under .DEFAULT" "$(listed "$(listing_ja "$default_key")" "$folder_value")" "$music"

start_installer ja_JP.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_CANCEL   # the settings are carried over before the wizard
finish 30
check "exit code" "$EXIT_CODE" 0

check "the Japanese value arrived" "$(listed "$(listing_ja "$user_key")" "$folder_value")" "$music"
check "the Japanese subkey's value arrived" \
  "$(listed "$(listing_ja "$user_key\\$playlist")" "$last_song")" Kelo
check "the .DEFAULT copy is gone" "$(reg_listing "$default_key")" ""
e2e_end
