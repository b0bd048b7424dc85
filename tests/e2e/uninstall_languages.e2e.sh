# The uninstaller speaks the language of the installed modules, chosen as
# the installer chooses it, with each module's text decoded in its own code
# page: Russian under a Russian locale, Japanese under a Japanese one (this
# time started from Wine's Programs and Features), and German wherever the
# user's setting LangFile names the German module.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin uninstall_languages

# uninstall_in LOCALE QUESTION DONE [programs-and-features]: the whole
# uninstall, checking both texts; started as Windows runs an entry's
# UninstallString, or through Wine's own Programs and Features, which runs
# it and waits for it (but keeps its exit code to itself).
uninstall_in() {
  if [ "${4:-}" = programs-and-features ]; then
    start "$1" uninstaller --remove Kelo
  else
    start_uninstaller "$1"
  fi
  local uninstaller=$PID box
  box=$(text_box 60000)
  screenshot "uninstall-$1-question"
  check "$1: the question" "$(field message "$box")" "$2"
  answer_box "$box" $IDYES
  box=$(text_box 60000)
  check "$1: removed" "$(field message "$box")" "$3"
  answer_box "$box" $IDOK
  PID=$uninstaller; finish 60
  [ "${4:-}" = programs-and-features ] || check "$1: exit code" "$EXIT_CODE" 0
  gone_within 30 "$(PROGRAM_FILES_UNIX)/Kelo" || fail "$1: the folder is still there"
}

install_with_defaults ru_RU.UTF-8
check "ru: install" "$EXIT_CODE" 0
check "ru: the Russian group is there" \
  "$(ls "$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs" | grep -c "$(utf8 'Кело')")" 1
uninstall_in ru_RU.UTF-8 \
  "$(utf8 'Удалить программу Кело из папки C:\\\\Program Files\\\\Kelo?\\r\\nВаши собственные файлы в этой папке останутся на месте.')" \
  "$(utf8 'Программа Кело удалена с вашего компьютера.')"
check "ru: the Russian group is gone" \
  "$(ls "$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs" | grep -c "$(utf8 'Кело')")" 0

e2e_reset
install_with_defaults ja_JP.UTF-8
check "ja: install" "$EXIT_CODE" 0
uninstall_in ja_JP.UTF-8 \
  "$(utf8 'ケロ を C:\\\\Program Files\\\\Kelo から削除しますか?\\r\\nこのフォルダーにあるお客様ご自身のファイルは削除されずに残ります。')" \
  "$(utf8 'ケロ はこのコンピューターから削除されました。')" programs-and-features

# The user's own choice of module, under an English locale.
e2e_reset
install_with_defaults en_US.UTF-8
reg_set "HKCU\\Software\\Q's\\Kelo" LangFile REG_SZ german.lng
uninstall_in en_US.UTF-8 \
  "$(utf8 'Möchten Sie Kelo aus dem Ordner C:\\\\Program Files\\\\Kelo entfernen?\\r\\nIhre eigenen Dateien in diesem Ordner bleiben erhalten.')" \
  'Kelo wurde von Ihrem Computer entfernt.'
e2e_end
