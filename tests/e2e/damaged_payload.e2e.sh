# An installer whose payload was damaged after the build (one byte of the
# kenb.3bs data bank changed in a copy of KeloSetup.exe): that file gets
# its failure box and is not written, not even as a temporary copy; every
# other file is installed as carried; the final message says the
# installation is incomplete and names the file; the exit code says so.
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
robot click --class '#32770' --id 1 >/dev/null
robot gone --class '#32770' --timeout 10000 >/dev/null
box=$(robot box --timeout 60000)
check "final message" "$(field message "$box")" \
  'The installation of Kelo 2.8.6d.84 is not complete. Not installed:\r\nkenb.3bs\r\nPlease check the free disk space and your rights to the folder, then run the setup again.'
check "final message: OK only" "$(field buttons "$box")" 1
robot click --class '#32770' --id 1 >/dev/null
finish 60
check "exit code: the installation failed" "$EXIT_CODE" 2

dir="$(PROGRAM_FILES_UNIX)/Kelo"
check "no kenb.3bs, no temporary copy" "$(cd "$dir" && ls -a | grep -ci 'kenb') files=$(ls "$dir" | wc -l)" "0 files=11"
for f in bass.dll bassflac.dll basswma.dll uninstall.exe soundon.exe Kelo.exe \
         keac.3bs keda.3bs kedw.cok kena.3bs; do
  check "$f installed as carried" "$(cmp -s "$KELO_BIN/../payload/$f" "$dir/$f" && echo same)" same
done
e2e_end
