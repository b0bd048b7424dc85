# Under a Japanese locale the uninstaller, started from Wine's Programs and
# Features, speaks Japanese: the module's Shift-JIS text decoded as such.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin uninstall_japanese

install_with_defaults ja_JP.UTF-8
check "install" "$EXIT_CODE" 0
uninstall_checked ja_JP.UTF-8 \
  "$(utf8 'ケロ を C:\\\\Program Files\\\\Kelo から削除しますか?\\r\\nこのフォルダーにあるお客様ご自身のファイルは削除されずに残ります。')" \
  "$(utf8 'ケロ はこのコンピューターから削除されました。')" programs-and-features
e2e_end
