#!/bin/bash
# A release of KeloSetup.exe from a folder of the product's program files,
# in one command (README "Making a release"):
#
#   scripts/release.sh RELEASE_DIR [OUT_DIR]
#
# Builds the shipped 32-bit KeloSetup.exe from RELEASE_DIR in a build tree of
# its own (build/release/tree, or KELO_RELEASE_TREE), signed when the signing
# settings are set (README "Signing a release"), checks it, installs it under
# Wine into a fresh prefix and compares every installed file with the files
# it was made from, and writes into OUT_DIR (build/release/out by default):
#   KeloSetup.exe   the release
#   SHA256SUMS      its SHA-256, as sha256sum -c reads it
#   contents.txt    what it carries: file, size, version as the installer
#                   reads it, CRC-32
# Ends with a non-zero exit code, naming the step, when anything fails.
# KELO_SIGN_CAFILE names the root certificate the signature is verified
# against (default: the system's roots).  KELO_RELEASE_RIG names a Wine test
# rig that is already up (tests/rig/rig.sh) to install in; without it the
# release makes one in its tree and takes it down at the end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

STEP=arguments
step() { STEP=$1; echo "=== release: $STEP"; }
die() { echo "release: FAILED in step \"$STEP\": $*" >&2; exit 1; }

[ $# -ge 1 ] && [ $# -le 2 ] || die "usage: scripts/release.sh RELEASE_DIR [OUT_DIR]"
[ -d "$1" ] || die "no folder $1"
release_dir=$(cd "$1" && pwd)
out=${2:-$root/build/release/out}
tree=${KELO_RELEASE_TREE:-$root/build/release/tree}
mkdir -p "$out" "$tree" || die "cannot make $out or $tree"
out=$(cd "$out" && pwd) tree=$(cd "$tree" && pwd)
need_32bit_wine || die "the installation under Wine needs 32-bit programs to run here"

step configure
cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw.cmake" -DKELO_MINGW_ARCH=i686 \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DKELO_RELEASE_DIR="$release_dir" >"$tree/configure.log" 2>&1 ||
  { cat "$tree/configure.log"; die "cmake could not configure $tree"; }
grep '^-- Release' "$tree/configure.log"

step build
# The signing settings reach the build through the environment.
cmake --build "$tree" --target KeloSetup robot64 -j2 2>&1 | tee "$tree/build.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || die "the build failed (the reasons are above, and in $tree/build.log)"
setup=$tree/bin/KeloSetup.exe
sign_enabled=0
. "$tree/signing.settings" || die "no signing settings in $tree"
payload_file() {  # the file that NAME was taken from: the release folder's, else the build's
  if [ -f "$release_dir/$1" ]; then echo "$release_dir/$1"; else echo "$tree/payload/$1"; fi
}
# The payload's files in the installer's order (cmake/product.cmake).
names=$(sed -n 's/^KELO_PAYLOAD_FILES:INTERNAL=//p' "$tree/CMakeCache.txt" | tr ';' '\n' |
  grep -v 'payload_digests.txt$' | sed 's|.*/||')
[ -n "$names" ] || die "no payload list in $tree/CMakeCache.txt"
# Ours when the folder holds none: the uninstaller, signed by this build.
programs=("$setup")
[ -f "$release_dir/uninstall.exe" ] || programs+=("$tree/bin/uninstall.exe")

if [ "$sign_enabled" = 1 ]; then
  step signature
  for program in "${programs[@]}"; do
    osslsigncode verify ${KELO_SIGN_CAFILE:+-CAfile "$KELO_SIGN_CAFILE"} -in "$program" >"$tree/verify.log" 2>&1 ||
      { cat "$tree/verify.log"; die "the signature of $(basename "$program") does not verify"; }
    echo "verified: $(basename "$program")"
    # Signing adds the signature and nothing else.
    osslsigncode remove-signature -in "$program" -out "$tree/removed.exe" >/dev/null 2>&1 ||
      die "cannot remove the signature of $program"
    cmp -s "$tree/removed.exe" "$program.unsigned" ||
      die "$(basename "$program") without its signature is not the program that was signed"
    rm -f "$tree/removed.exe"
    echo "the signature alone: removed, $(basename "$program") is the unsigned program again"
  done
else
  echo "release: KELO_SIGN_CERT and KELO_SIGN_KEY are not set: this release is NOT signed"
fi

step "static checks"
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$tree/CMakeCache.txt")
for program in "${programs[@]}"; do
  bash "$root/tests/static/check_exe.sh" "$program" "$objdump" pei-i386 || die "$(basename "$program") fails its static checks"
done
bash "$root/tests/static/check_xp_imports.sh" "$objdump" "$root/tests/static/xp_exports" "${programs[@]}" ||
  die "an import that Windows XP lacks"

step "digest table"
check=$tree/host/release_check
"$check" resource "$setup" DIGEST PAYLOAD >"$tree/carried_digests.txt" || die "KeloSetup.exe carries no digest table"
sources=()
while read -r name; do sources+=("$(payload_file "$name")"); done <<<"$names"
bash "$root/resources/make_digests.sh" "$tree/expected_digests.txt" "${sources[@]}" || die "cannot make the digests"
diff "$tree/expected_digests.txt" "$tree/carried_digests.txt" ||
  die "the digest table in KeloSetup.exe is not that of the release's files"
# ... and each resource is the file's bytes.
for source in "${sources[@]}"; do
  name=${source##*/} base=${name%.*} type=${name##*.}
  "$check" resource "$setup" "${type^^}" "${base^^}" | cmp -s - "$source" ||
    die "the resource of $name in KeloSetup.exe is not the bytes of $source"
done
echo "the digest table and all $(wc -l <"$tree/carried_digests.txt") resources are the release's files"

step "install under Wine"
own_rig=1
[ -n "${KELO_RELEASE_RIG:-}" ] && own_rig=0
KELO_RIG=${KELO_RELEASE_RIG:-$tree/rig} KELO_RIG_OWNED=$own_rig KELO_BIN=$tree/bin KELO_SOURCE=$root \
  KELO_OUT=$tree/e2e-out KELO_SETUP=$setup \
  bash "$here/release_install.sh" "$release_dir" "$tree/payload" || die "the installation is not the release's files"

step write
cp -p "$setup" "$out/KeloSetup.exe.new" && mv "$out/KeloSetup.exe.new" "$out/KeloSetup.exe" || die "cannot write $out/KeloSetup.exe"
(cd "$out" && sha256sum KeloSetup.exe >SHA256SUMS) || die "cannot write SHA256SUMS"
{
  echo "# KeloSetup.exe $(grep -o 'KELO_VERSION "[^"]*"' "$root/cmake/product.cmake" | cut -d'"' -f2), $( [ "$sign_enabled" = 1 ] && echo signed || echo unsigned ): the files it carries"
  (cd "$tree/payload" && "$check" list $names)
} >"$out/contents.txt" || die "cannot write contents.txt"
echo "release: $out/KeloSetup.exe"
cat "$out/SHA256SUMS"
