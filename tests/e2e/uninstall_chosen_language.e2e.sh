# The user's own choice of language module, the product setting LangFile,
# decides the uninstaller's language over the locale, as it does the
# installer's.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin uninstall_chosen_language

install_with_defaults en_US.UTF-8
check "install" "$EXIT_CODE" 0
reg_set "HKCU\\Software\\Q's\\Kelo" LangFile REG_SZ german.lng
uninstall_checked en_US.UTF-8 \
  "$(utf8 'Möchten Sie Kelo aus dem Ordner C:\\\\Program Files\\\\Kelo entfernen?\\r\\nIhre eigenen Dateien in diesem Ordner bleiben erhalten.')" \
  'Kelo wurde von Ihrem Computer entfernt.'
e2e_end
