# An uninstall entry that a policy leaves readable by everyone and writable
# by nobody still names the live installation: "uninstall.exe silentcurdir"
# started in that installation's folder reads it, removes nothing and ends
# with exit code 4.  An uninstaller that failed to read the entry would end
# the same way there, so the same entry is then read by a copy of the
# installation in another folder: read, it proves that folder is not the
# installation, and the copy's "silentcurdir" removes the copy (exit code
# 0); unread, it would prove nothing and keep it (exit code 4).
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin read_only_entry

install_reading_folder en_US.UTF-8
check "install" "$EXIT_CODE" 0
dir="$(PROGRAM_FILES_UNIX)/Kelo"
installed=$(cd "$dir" && find . | sort)

protected=$(LC_ALL=en_US.UTF-8 "$KELO_WINE" "$KELO_BIN/protect_key.exe" \
  'Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelo' </dev/null | tr -d '\r')
check "the entry is made read-only" "$protected" "protected=1"
check "the entry still reads" "$(reg_value "$UNINSTALL_KEY" UninstallString)" '"C:\Program Files\Kelo\uninstall.exe"'

start en_US.UTF-8 'C:\Program Files\Kelo\uninstall.exe' silentcurdir
finish 60
check "exit code" "$EXIT_CODE" 4
check "nothing removed" "$(cd "$dir" && find . | sort)" "$installed"
check "the compatibility mark stays" "$(reg_values "$LAYERS_KEY" | grep -c 'Program Files\\Kelo\\Kelo.exe')" 1

copy="$(c_drive)/Kelo copy"
cp -a "$dir" "$copy" || fail "the installation cannot be copied"
start en_US.UTF-8 'C:\Kelo copy\uninstall.exe' silentcurdir
finish 60
check "another folder: the entry was read (exit code)" "$EXIT_CODE" 0
# The uninstaller's last step, its own file and the folder, ends after it.
gone_within 60 "$copy" || fail "another folder: the copy is still there: $(cd "$copy" && find . | sort | tr '\n' ' ')"
check "another folder: the installation is as it was" "$(cd "$dir" && find . | sort)" "$installed"
check "another folder: the entry still names it" "$(reg_value "$UNINSTALL_KEY" UninstallString)" '"C:\Program Files\Kelo\uninstall.exe"'
e2e_end
