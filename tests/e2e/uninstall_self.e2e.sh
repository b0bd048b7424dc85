# The uninstaller removes itself even when it is read-only, and leaves
# nothing in the Windows temp folder.  Started by a tool that reads its
# output through a pipe, it lets the pipe close when it ends: the copy that
# finishes the removal holds no handle of its starter's.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin uninstall_self
dir="$(PROGRAM_FILES_UNIX)/Kelo"

install_reading_folder en_US.UTF-8
check "install" "$EXIT_CODE" 0
"$KELO_WINE" cmd /c attrib +r 'C:\Program Files\Kelo\uninstall.exe' >/dev/null 2>&1
check "the uninstaller is read-only" \
  "$("$KELO_WINE" cmd /c attrib 'C:\Program Files\Kelo\uninstall.exe' 2>/dev/null | tr -d '\r' | cut -c1-10 | grep -c R)" 1

# Held open (sharing reads only) so that the copy cannot delete it yet and
# keeps running after the uninstaller has ended.
start en_US.UTF-8 "$KELO_BIN/hold_file.exe" 'C:\Program Files\Kelo\uninstall.exe'
holder=$PID
output_says holding || fail "the uninstaller is not held: $(cat "$E2E_STDOUT")"

start en_US.UTF-8 "$KELO_BIN/pipe_reader.exe" "$(uninstall_command)"
reader=$PID reader_out=$E2E_STDOUT
box=$(text_box 60000)
answer_box "$box" $IDYES
box=$(text_box 60000)
check_contains "removed" "$(field message "$box")" 'Kelo has been removed from your computer.'
answer_box "$box" $IDOK
PID=$reader; finish 60
check "the uninstaller's exit code" "$(grep -o 'exited [0-9]*' "$reader_out")" "exited 0"
# The pipe closed while the copy still ran: it held none of its ends.
check "the pipe closes with the uninstaller" "$(grep -o 'eof copies=[0-9]*' "$reader_out")" "eof copies=1"

kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
gone_within 30 "$dir/uninstall.exe" || fail "the read-only uninstaller was not removed"
gone_within 30 "$dir" || fail "the folder is still there: $(cd "$dir" && find . | tr '\n' ' ')"
copies_gone_within 30
ls "$(c_drive)/windows/temp" >/dev/null || fail "the temp folder cannot be listed"
check "nothing left in the Windows temp folder" "$(uninstaller_copies)" 0
e2e_end
