# Under a Russian locale the uninstaller speaks Russian, the module's
# Windows-1251 text decoded as such, and removes the Start-menu group that
# the installer named in Russian.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin uninstall_russian
programs="$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs"

install_with_defaults ru_RU.UTF-8
check "install" "$EXIT_CODE" 0
check "the Russian group is there" "$(ls "$programs" | grep -c "$(utf8 'Кело')")" 1
uninstall_checked ru_RU.UTF-8 \
  "$(utf8 'Удалить программу Кело из папки C:\\\\Program Files\\\\Kelo?\\r\\nВаши собственные файлы в этой папке останутся на месте.')" \
  "$(utf8 'Программа Кело удалена с вашего компьютера.')"
[ -d "$programs" ] || fail "no Start menu to look at"
check "the Russian group is gone" "$(ls "$programs" | grep -c "$(utf8 'Кело')")" 0
e2e_end
