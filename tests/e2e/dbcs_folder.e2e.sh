# A folder whose name ends in a double-byte character with 0x5C, the byte of
# "\", as its second byte: "表" is 0x95 0x5C in code page 932, which Wine
# gives ja_JP.  Typed into the wizard, C:\Kelo表 must get every file inside
# it, not "C:\Kelo表Kelo.exe" beside it in the drive's root, and must keep its
# whole last character when the trailing backslash is taken off.  The
# uninstaller then finds the folder's compatibility mark, whose name takes
# more bytes than characters, and removes it.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin dbcs_folder

folder=$(utf8 'C:\\Kelo\xe8\xa1\xa8')   # C:\Kelo表
unix_folder="$(c_drive)/$(utf8 'Kelo\xe8\xa1\xa8')"

start_installer ja_JP.UTF-8
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE
wizard_click $WIZ_NEXT
wizard_settext $WIZ_PATH "$folder"
# the dump escapes backslashes
check "the folder as typed" "$(control_field "$(wizard_dump)" $WIZ_PATH text)" "${folder//\\/\\\\}"
wizard_click $WIZ_RUN  # the program is not started afterwards
wizard_click $WIZ_NEXT
box=$(text_box 120000)
screenshot dbcs-folder-done
check_contains "the installation is reported done" "$(field message "$box")" "$(utf8 '\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x83\x88\xe3\x83\xbc\xe3\x83\xab')"  # インストール
answer_box "$box" $IDOK
finish 60
check "exit code" "$EXIT_CODE" 0

for file in Kelo.exe uninstall.exe language/japanese.lng; do
  [ -f "$unix_folder/$file" ] && echo "ok: $file is inside the folder" || fail "$file is not in $unix_folder"
done
# Nothing beside the folder that starts with its name: neither files joined
# to it without a separator nor a folder cut inside its last character.
listing=$(ls -1 "$(c_drive)") || fail "drive C: cannot be listed"
check "only the folder itself carries its name" \
  "$(printf '%s\n' "$listing" | grep -c "^$(utf8 'Kelo')")" 1
check "the folder is there" "$(printf '%s\n' "$listing" | grep -x "$(utf8 'Kelo\xe8\xa1\xa8')")" \
  "$(utf8 'Kelo\xe8\xa1\xa8')"

# The uninstall entry names the folder whole; reg prints in the console's
# code page, 932 under ja_JP.
entry=$(LC_ALL=ja_JP.UTF-8 "$KELO_WINE" reg query "$UNINSTALL_KEY" /reg:64 </dev/null 2>/dev/null |
        iconv -f CP932 -t UTF-8 | tr -d '\r') || fail "the uninstall entry cannot be read"
check "InstallLocation" "$(listed "$entry" InstallLocation)" "$folder"
check "UninstallString" "$(listed "$entry" UninstallString)" "\"$folder\\uninstall.exe\""

# The compatibility marks, or a failure when they cannot be listed.
marks() {
  local out
  out=$(LC_ALL=ja_JP.UTF-8 "$KELO_WINE" reg query "$LAYERS_KEY" /reg:64 </dev/null 2>/dev/null) || return 1
  printf '%s\n' "$out" | iconv -f CP932 -t UTF-8 | tr -d '\r'
}
mark="${folder//\\/\\\\}\\\\Kelo.exe"   # as a grep pattern
listing=$(marks) || fail "the compatibility marks cannot be listed"
check "the compatibility mark names the folder whole" "$(printf '%s\n' "$listing" | grep -c "^ *$mark ")" 1

# The uninstaller, started as the entry names it, removes that folder as well.
start ja_JP.UTF-8 "$folder\\uninstall.exe"
uninstaller=$PID
box=$(text_box 20000)
check_contains "the question names the folder whole" "$(field message "$box")" "${folder//\\/\\\\} "
answer_box "$box" $IDYES
box=$(text_box 20000)
answer_box "$box" $IDOK
PID=$uninstaller; finish 60
check "uninstall: exit code" "$EXIT_CODE" 0
gone_within 30 "$unix_folder" && echo "ok: the folder is removed" || fail "the folder is still there"
check "nothing else of that name is left" "$(ls -1 "$(c_drive)" | grep -c "^$(utf8 'Kelo')")" 0
listing=$(marks) || fail "the compatibility marks cannot be listed"
check "the folder's compatibility mark is removed" "$(printf '%s\n' "$listing" | grep -c "^ *$mark ")" 0
e2e_end
