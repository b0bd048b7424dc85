#!/bin/bash
# The installation step of scripts/release.sh: the release's KeloSetup.exe
# (KELO_SETUP) installed under Wine into a fresh prefix, as the end-to-end
# scenarios install (tests/e2e/lib.sh, with KELO_RIG, KELO_BIN, KELO_SOURCE
# and KELO_OUT set; the rig is taken down at the end when KELO_RIG_OWNED is
# 1), on a server edition of Windows so that the service
# program is installed too, without starting the program.  Then every file
# the installer carries must be installed with the bytes it was made from:
#   release_install.sh RELEASE_DIR PAYLOAD_DIR
# the release folder's file where it holds one, else the build's.
# Exit code: the number of failed checks.
release_dir=$1 payload=$2
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin release
[ "${KELO_RIG_OWNED:-0}" = 1 ] && trap '_e2e_cleanup; rig_down' EXIT

set_windows_version win2008r2
install_reading_folder en_US.UTF-8
check "the installer's exit code" "$EXIT_CODE" 0
check_contains "the final message" "$(field message "$COMPLETION")" 'is now installed.'

dir="$(PROGRAM_FILES_UNIX)/Kelo"
for built in "$payload"/*; do
  name=$(basename "$built")
  [ "$name" = payload_digests.txt ] && continue
  source=$built
  [ -f "$release_dir/$name" ] && source=$release_dir/$name
  case $name in
    codes.lng) target=$dir/language/!codes.lng ;;
    *.lng) target=$dir/language/$name ;;
    *) target=$dir/$name ;;
  esac
  check "$name installed as $source" "$(cmp -s "$source" "$target" && echo same)" same
done
e2e_end
