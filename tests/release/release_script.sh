#!/bin/bash
# scripts/release.sh end to end on the test release folder (make_folder.sh):
#   release_script.sh unsigned|signed SOURCE_DIR WORK_DIR PAYLOAD_DIR BIN_DIR RIG_DIR
# The release tree is WORK_DIR/tree, shared by both runs (the signed run
# links and signs the two programs again); the outputs go to
# WORK_DIR/out-unsigned or WORK_DIR/out-signed.  release.sh itself installs
# the release under Wine and compares the installed files with the folder;
# here its outputs are checked.  The signed run signs with a throwaway
# certificate (tests/signing/test_certificate.sh).
set -u
mode=$1 source_dir=$2 work=$3 payload=$4 bin=$5 rig=$6
fails=0
check() { if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "   got:      [$2]"; echo "   expected: [$3]"; fails=$((fails + 1)); fi; }

folder=$work/folder out=$work/out-$mode
mkdir -p "$work"
# Made once: the reproducibility test builds from the same folder.
[ -f "$folder/Kelo.exe" ] || bash "$(dirname "$0")/make_folder.sh" "$payload" "$bin" "$folder" ||
  { echo "FAIL: no test folder"; exit 1; }
rm -rf "$out"
sign_env=(-u KELO_SIGN_CERT -u KELO_SIGN_KEY -u KELO_SIGN_PASS_FILE -u KELO_SIGN_PASS -u KELO_SIGN_TIMESTAMP
          -u KELO_SIGN_CAFILE -u SOURCE_DATE_EPOCH)
if [ "$mode" = signed ]; then
  . "$source_dir/tests/signing/test_certificate.sh"
  make_test_certificate "$work/keys" || { echo "FAIL: no test certificate"; exit 1; }
  sign_env+=(KELO_SIGN_CERT="$work/keys/signer.pem" KELO_SIGN_KEY="$work/keys/signer.key"
             KELO_SIGN_PASS_FILE="$work/keys/password.txt" KELO_SIGN_CAFILE="$work/keys/ca.pem")
fi
start=$(date +%s)
env "${sign_env[@]}" KELO_RELEASE_TREE="$work/tree" KELO_RELEASE_RIG="$rig" \
  bash "$source_dir/scripts/release.sh" "$folder" "$out" >"$work/release-$mode.log" 2>&1
rc=$?
cat "$work/release-$mode.log"
echo "release.sh ($mode) took $(($(date +%s) - start)) s"
check "release.sh ends well" "$rc" 0

check "SHA256SUMS holds KeloSetup.exe's digest" "$(cd "$out" && sha256sum -c SHA256SUMS 2>&1)" "KeloSetup.exe: OK"
# The list names every file with the version the installer reads.
check "contents: Kelo.exe" "$(awk '$1 == "Kelo.exe" { print $2, $3 }' "$out/contents.txt")" \
  "$(stat -c %s "$folder/Kelo.exe") 2.8.6.10"
check "contents: kedw.cok" "$(awk '$1 == "kedw.cok" { print $2, $3 }' "$out/contents.txt")" "60013 300"
check "contents: english.lng" "$(awk '$1 == "english.lng" { print $3 }' "$out/contents.txt")" 2999
check "contents: CRC-32 of keac.3bs" "$(awk '$1 == "keac.3bs" { print $4 }' "$out/contents.txt")" \
  "$(gzip -1 -n -c "$folder/keac.3bs" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')"
check "contents: every payload file" "$(grep -vc '^#\|^file ' "$out/contents.txt")" 29
if [ "$mode" = signed ]; then
  osslsigncode verify -CAfile "$work/keys/ca.pem" -in "$out/KeloSetup.exe" >/dev/null 2>&1
  check "the signed release verifies" "$?" 0
  check "the build said whose certificate" "$(grep -c "^signing: with $work/keys/signer.pem" "$work/release-$mode.log")" 1
else
  check "the unsigned release says so" "$(grep -c 'this release is NOT signed' "$work/release-$mode.log")" 1
  check "the unsigned release carries no signature" \
    "$(objdump -p "$out/KeloSetup.exe" | grep -c 'Entry 4 0*0 0*0 Security Directory')" 1
fi

[ $fails -eq 0 ] && echo "release ($mode): passed" || echo "release ($mode): $fails failed"
exit $fails
