#!/bin/bash
# A release build signed with a throwaway certificate, in a build tree of its
# own, the way a release is signed: the settings in the build's environment.
#   signed_build.sh SOURCE_DIR OUT_DIR TOOLCHAIN_FILE MINGW_ARCH BUILD_TYPE GENERATOR
# OUT_DIR gets keys/ (the test certificate), tree/ (the build: tree/bin/
# KeloSetup.exe, tree/payload/) and build.log.  Checked here: both programs
# are signed, the uninstaller before KeloSetup.exe takes it in; the password
# and the key are nowhere in the log, the build tree, the programs or any
# command line; a build with nothing changed signs nothing again.
set -u
source_dir=$1 out=$2 toolchain=$3 arch=$4 build_type=$5 generator=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/test_certificate.sh"
fails=0
check() { if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "   got:      [$2]"; echo "   expected: [$3]"; fails=$((fails + 1)); fi; }
# absent WHAT PATTERN FILE...: grep finds no PATTERN (fixed text) in FILEs;
# grep's own failure (exit code 2) is a failure of the check too.
absent() {
  local what=$1 pattern=$2; shift 2
  grep -rqaF -- "$pattern" "$@"
  check "$what" "$?" 1
}

mkdir -p "$out"
keys=$out/keys tree=$out/tree log=$out/build.log
make_test_certificate "$keys" || { echo "FAIL: no test certificate"; exit 1; }
password=$(test_password "$keys")

# Every osslsigncode command line of the build is recorded on its way.
real_osslsigncode=$(command -v osslsigncode) || { echo "FAIL: osslsigncode is not installed"; exit 1; }
mkdir -p "$out/wrap"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\nexec "%s" "$@"\n' "$out/command-lines.log" "$real_osslsigncode" \
  >"$out/wrap/osslsigncode"
chmod +x "$out/wrap/osslsigncode"
rm -f "$out/command-lines.log"

build() {  # LOG
  env -u KELO_SIGN_PASS -u KELO_SIGN_TIMESTAMP \
    KELO_SIGN_CERT="$keys/signer.pem" KELO_SIGN_KEY="$keys/signer.key" \
    KELO_SIGN_PASS_FILE="$keys/password.txt" PATH="$out/wrap:$PATH" \
    nice cmake --build "$tree" --target KeloSetup -j2 >"$1" 2>&1
}
# A tree made with another toolchain cannot take this one (CMake keeps the
# first one it configured with): it starts afresh.
stamp="$toolchain $arch"
if [ -d "$tree" ] && [ "$(cat "$out/toolchain.txt" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$tree"
fi
cmake -S "$source_dir" -B "$tree" -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKELO_MINGW_ARCH="$arch" -DCMAKE_BUILD_TYPE="$build_type" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log"; echo "FAIL: configure"; exit 1; }
printf '%s\n' "$stamp" >"$out/toolchain.txt"
build "$log" || { tail -n 50 "$log"; echo "FAIL: the signed build"; exit 1; }

setup=$tree/bin/KeloSetup.exe uninstaller=$tree/payload/uninstall.exe
signed_lines=$(grep '^signing: signed' "$log")
printf '%s\n' "$signed_lines"
check "the uninstaller is signed, then KeloSetup.exe" \
  "$(printf '%s\n' "$signed_lines" | sed 's/^signing: signed \([^,]*\),.*/\1/')" \
  "$(printf 'uninstall.exe\nKeloSetup.exe')"
check "the build does not say it is unsigned" "$(grep -c 'not signed' "$log")" 0
check "the programs carry signatures" \
  "$(for f in "$setup" "$uninstaller"; do objdump -p "$f" | grep -c 'Entry 4 [0-9a-f]* 0*[1-9a-f][0-9a-f]* Security Directory'; done | tr '\n' ' ')" "1 1 "

# The secret stays secret.
absent "no password in the build log" "$password" "$log"
absent "no password on a command line" "$password" "$out/command-lines.log"
check "the password is read from its file" "$(grep -c -- "-readpass $keys/password.txt" "$out/command-lines.log")" 2
absent "no password in the build tree" "$password" "$tree"
absent "no password in the programs" "$password" "$setup" "$uninstaller"
# The private key: a run of its secret part (the DER text of the
# unencrypted key from byte 320 on lies within the private exponent).
key_hex=$(openssl pkey -in "$keys/signer-plain.key" -outform DER | od -An -v -tx1 | tr -d ' \n')
secret=${key_hex:640:64}
for f in "$setup" "$uninstaller"; do
  od -An -v -tx1 "$f" | tr -d ' \n' >"$out/program.hex" || { echo "FAIL: cannot read $f"; fails=$((fails + 1)); }
  absent "no private key in $(basename "$f")" "$secret" "$out/program.hex"
done
rm -f "$out/program.hex"

# Nothing changed: nothing is linked or signed again.
cp "$setup" "$out/KeloSetup.first.exe"
build "$out/rebuild.log" || { tail -n 50 "$out/rebuild.log"; echo "FAIL: the second build"; exit 1; }
check "a second build signs nothing" "$(grep -c '^signing: signed' "$out/rebuild.log")" 0
check "a second build leaves KeloSetup.exe as it was" "$(cmp -s "$setup" "$out/KeloSetup.first.exe" && echo same)" same
rm -f "$out/KeloSetup.first.exe"

[ $fails -eq 0 ] && echo "signed build: passed" || echo "signed build: $fails failed"
exit $fails
