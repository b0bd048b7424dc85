# The uninstall entry, the Start-menu group and the links as Windows' own
# tools see them after the installation step, and the folder of an earlier
# installation found again from its entry (quoted by this installer, unquoted
# by an older 32-bit one).  registration_probe stands in for KeloSetup.exe
# around that step, with copies of itself as the program files.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin registration

probe() { LC_ALL=en_US.UTF-8 "$KELO_WINE" "$KELO_BIN/registration_probe.exe" "$@" </dev/null | tr -d '\r'; }
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo'
reg_query() { "$KELO_WINE" reg query "$@" </dev/null 2>/dev/null | tr -d '\r'; }

folders=$(probe folders)
check "a clean system proposes the default folder" "$(field install_dir "$folders")" 'C:\Program Files\Kelo\'
user_group=$(field user_start_menu_latin "$folders")

# An old group of the user's, to be removed without a question.
old_group=$("$KELO_WINE" winepath -u "$user_group" 2>/dev/null)
mkdir -p "$old_group/Old" && touch "$old_group/Kelo 2.7.lnk" "$old_group/Old/x.lnk"

start en_US.UTF-8 "$KELO_BIN/registration_probe.exe" register desktop
finish 60
check "the installation step ends by itself" "$EXIT_CODE" 0
out=$(tr -d '\r' <"$E2E_STDOUT")
check "the user's old group is gone" "$([ -e "$old_group" ] && echo present || echo gone)" gone

listing=$(reg_query "$entry" /reg:64)
printf '%s\n' "$listing" >"$KELO_OUT/registration-entry.txt"
today=$(date +%Y%m%d)
while IFS= read -r line; do
  check_contains "entry: ${line%%    REG*}" "$listing" "$line"
done <<EOF2
    DisplayName    REG_SZ    Kelo
    UninstallString    REG_SZ    "C:\\Program Files\\Kelo\\uninstall.exe"
    DisplayIcon    REG_SZ    C:\\Program Files\\Kelo\\Kelo.exe
    DisplayVersion    REG_SZ    2.8.6d.84
    VersionMajor    REG_DWORD    0x2
    VersionMinor    REG_DWORD    0x8
    InstallLocation    REG_SZ    C:\\Program Files\\Kelo
    InstallDate    REG_SZ    $today
    Publisher    REG_SZ    Tamrel
    EstimatedSize    REG_DWORD    0x
EOF2
check "the entry has its thirteen values" "$(printf '%s\n' "$listing" | grep -c '    REG_')" 13
check "no entry in the 32-bit branch" "$(reg_listing "$entry" 32)" ""

list=$("$KELO_WINE" uninstaller --list </dev/null 2>/dev/null | tr -d '\r')
printf '%s\n' "$list" >"$KELO_OUT/registration-uninstaller-list.txt"
check_contains "Windows' list of programs shows it" "$list" "Kelo|||Kelo"

links=""
while IFS= read -r link; do
  props=$(probe link "$link")
  links+="== $link"$'\n'"$props"$'\n'
  case "$link" in
    *uninstall*|*Uninstall*) target='C:\Program Files\Kelo\uninstall.exe' ;;
    *) target='C:\Program Files\Kelo\Kelo.exe' ;;
  esac
  check "$link: target" "$(field target "$props")" "$target"
  check "$link: working folder" "$(field working_folder "$props")" 'C:\Program Files\Kelo\'
  check "$link: icon" "$(field icon "$props")" "$target,0"
  check "$link: show command" "$(field show_command "$props")" 5
  check "$link: description" "$(field description "$props")" 'Kelo - audio player\r\nPlays and converts sound files'
done < <(printf '%s\n' "$out" | sed -n 's/^link=//p')
printf '%s' "$links" >"$KELO_OUT/registration-links.txt"
check "three links made" "$(printf '%s' "$links" | grep -c '^== ')" 3
check "the desktop link is on the all-users desktop" \
  "$(printf '%s\n' "$out" | grep -c '^link=C:\\users\\Public\\Desktop\\Kelo.lnk$')" 1

# The next run finds this installation through its quoted command.
check "the quoted entry gives the same folder" "$(field install_dir "$(probe folders)")" 'C:\Program Files\Kelo\'

# An installation that only an older 32-bit installer registered, unquoted.
"$KELO_WINE" reg delete "$entry" /f /reg:64 </dev/null >/dev/null 2>&1
"$KELO_WINE" reg add "$entry" /v UninstallString /d 'D:\Sound Apps\Kelo\uninstall.exe' /f /reg:32 </dev/null >/dev/null 2>&1
check "a 32-bit entry is found under WOW6432Node" "$(field install_dir "$(probe folders)")" 'D:\Sound Apps\Kelo\'

e2e_end
