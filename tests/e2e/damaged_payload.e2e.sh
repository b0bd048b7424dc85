# An installer whose payload was damaged after the build (one byte of the
# kenb.3bs data bank changed in a copy of KeloSetup.exe): that file gets
# its failure box and is not written, not even as a temporary copy; no file
# after it is tried, and every one before it is taken back, with the entry,
# the mark and the links: a fresh install leaves the folder as a Cancel
# would (the uninstaller and the language modules of preparation); one
# message names the file and says nothing was changed; the exit code says
# the installation failed.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin damaged_payload

setup="$(c_drive)/KeloSetup.exe"
cp "$KELO_BIN/KeloSetup.exe" "$setup"
# The bank's text begins 16 bytes into its resource; change one byte deep in it.
offset=$(grep -obUaF -m 1 'kenb stand-in data bank of Kelo' "$setup" | head -n 1 | cut -d: -f1)
[ -n "$offset" ] || { fail "the bank's bytes were not found in KeloSetup.exe"; e2e_end; }
printf 'X' | dd of="$setup" bs=1 seek=$((offset + 1000000)) conv=notrunc status=none
check "the copy differs from the build in one byte" "$(cmp -l "$KELO_BIN/KeloSetup.exe" "$setup" | wc -l)" 1

start en_US.UTF-8 "$setup"
wizard_wait || { fail "the wizard did not appear"; e2e_end; }
wizard_click $WIZ_LICENCE; wizard_click $WIZ_NEXT; wizard_click $WIZ_NEXT
box=$(robot box --timeout 120000)
check "the damaged file's box" "$(field message "$box")" 'Can'"'"'t install file C:\\Program Files\\Kelo\\kenb.3bs'
answer_box "$box" 1
box=$(robot box --timeout 60000)
final=$(field message "$box")
check_contains "final message: names the file" "$final" 'C:\\Program Files\\Kelo\\kenb.3bs'
case $final in *"Can't install file"*|*"is now installed"*) fail "not the rolled-back message: $final" ;; esac
check "final message: OK only" "$(field buttons "$box")" 1
answer_box "$box" 1
finish 60
check "exit code: the installation failed" "$EXIT_CODE" 2

dir="$(PROGRAM_FILES_UNIX)/Kelo"
check "only what preparation put there" "$(cd "$dir" && ls -a | tr '\n' ' ')" ". .. language uninstall.exe "
check "the uninstaller as carried" "$(cmp -s "$KELO_BIN/../payload/uninstall.exe" "$dir/uninstall.exe" && echo same)" same
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo'
check "no uninstall entry" "$(reg_listing "$key")" ""
check "no journal left" "$(reg_listing "HKLM\\Software\\Q's\\Kelo Setup Journal")" ""
group="$(c_drive)/ProgramData/Microsoft/Windows/Start Menu/Programs/Kelo"
check "no Start-menu group" "$([ -e "$group" ] && echo there || echo gone)" gone
e2e_end
