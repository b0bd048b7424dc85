# A first install from the signed KeloSetup.exe (tests/signing): the
# signature changes nothing that the installer reads of itself.  Every file
# it carries is installed byte for byte as the signed build made it, and the
# installed uninstaller still carries its own valid signature.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin signed_install

signed=$KELO_SIGNED/tree
export KELO_SETUP=$signed/bin/KeloSetup.exe
osslsigncode verify -CAfile "$KELO_SIGNED/keys/ca.pem" -in "$KELO_SETUP" >/dev/null 2>&1 ||
  { fail "the installer under test is not the signed one"; e2e_end; }

install_with_defaults en_US.UTF-8
# The completion message comes only when every file went in without a
# complaint, the installer's own checks of its payload included.
check_contains "completion: says it is installed" "$(field message "$COMPLETION")" 'is now installed.'
check "exit code" "$EXIT_CODE" 0

dir="$(PROGRAM_FILES_UNIX)/Kelo"
for f in "$signed"/payload/*; do
  name=$(basename "$f")
  case $name in
    kesrvc.exe) continue ;;                          # server editions only
    codes.lng) target=$dir/language/!codes.lng ;;
    *.lng) target=$dir/language/$name ;;
    *) target=$dir/$name ;;
  esac
  check "$name installed as carried" "$(cmp -s "$f" "$target" && echo same)" same
done
report=$(osslsigncode verify -CAfile "$KELO_SIGNED/keys/ca.pem" -in "$dir/uninstall.exe" 2>&1)
check "the installed uninstaller's signature verifies" "$?" 0
check_contains "the installed uninstaller is signed with SHA-256" "$report" "Message digest algorithm: SHA256"
e2e_end
