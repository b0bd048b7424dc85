#!/bin/bash
# Two builds of the same sources and release folder, in two build trees and
# at two times, give the same unsigned KeloSetup.exe and uninstall.exe:
#   reproducible.sh SOURCE_DIR WORK_DIR TOOLCHAIN_FILE MINGW_ARCH GENERATOR
# WORK_DIR is release_script.sh's: its folder and the unsigned release made
# from it (out-unsigned/, tree/) are the first build; the second is built
# here in WORK_DIR/tree2, later, with only the two programs as targets.
# Neither build is given SOURCE_DATE_EPOCH: the time in both is the last
# commit's.  No path of this machine, user or host name is in either program.
set -u
source_dir=$1 work=$2 toolchain=$3 arch=$4 generator=$5
fails=0
check() { if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "   got:      [$2]"; echo "   expected: [$3]"; fails=$((fails + 1)); fi; }
# absent WHAT TEXT FILE: grep finds no TEXT; grep's own failure (2) fails too.
absent() { grep -qaF -- "$2" "$3"; check "$1" "$?" 1; }

first_setup=$work/out-unsigned/KeloSetup.exe
first_uninstaller=$work/tree/bin/uninstall.exe
tree=$work/tree2
[ -f "$first_setup" ] && [ -f "$first_uninstaller" ] || { echo "FAIL: no first build in $work (release_script.sh)"; exit 1; }
# The first tree may have been signed since: its unsigned program is kept.
[ -f "$first_uninstaller.unsigned" ] && [ "$first_uninstaller.unsigned" -nt "$first_setup" ] &&
  first_uninstaller=$first_uninstaller.unsigned

rm -rf "$tree"
start=$(date +%s)
env -u SOURCE_DATE_EPOCH -u KELO_SIGN_CERT -u KELO_SIGN_KEY \
  cmake -S "$source_dir" -B "$tree" -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKELO_MINGW_ARCH="$arch" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DKELO_RELEASE_DIR="$work/folder" >"$work/tree2-configure.log" 2>&1 ||
  { cat "$work/tree2-configure.log"; echo "FAIL: configure"; exit 1; }
env -u SOURCE_DATE_EPOCH -u KELO_SIGN_CERT -u KELO_SIGN_KEY \
  cmake --build "$tree" --target KeloSetup uninstaller -j2 >"$work/tree2-build.log" 2>&1 ||
  { tail -n 50 "$work/tree2-build.log"; echo "FAIL: the second build"; exit 1; }
echo "the second build (configure, KeloSetup.exe and uninstall.exe) took $(($(date +%s) - start)) s"
# The release keeps its link time (release.sh copies it with its date).
echo "first build linked $(date -u -r "$first_setup"), second $(date -u -r "$tree/bin/KeloSetup.exe")"
check "the two builds were linked at different times" \
  "$(test "$(stat -c %Y "$tree/bin/KeloSetup.exe")" -gt "$(stat -c %Y "$first_setup")" && echo apart)" apart

check "KeloSetup.exe is the same to the byte" "$(cmp "$first_setup" "$tree/bin/KeloSetup.exe" 2>&1 && echo same)" same
check "uninstall.exe is the same to the byte" "$(cmp "$first_uninstaller" "$tree/bin/uninstall.exe" 2>&1 && echo same)" same

# The header's time is the last commit's, not the clock's.
pe_time() {
  local at
  at=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -tu4 -j $((at + 8)) -N 4 "$1" | tr -d ' '
}
commit_time=$(git -C "$source_dir" log -1 --format=%ct)
check "KeloSetup.exe's Time/Date is the last commit's" "$(pe_time "$tree/bin/KeloSetup.exe")" "$commit_time"
check "uninstall.exe's Time/Date is the last commit's" "$(pe_time "$tree/bin/uninstall.exe")" "$commit_time"

for program in "$tree/bin/KeloSetup.exe" "$tree/bin/uninstall.exe"; do
  name=$(basename "$program")
  absent "$name: no source path" "$source_dir" "$program"
  absent "$name: no build path" "$work" "$program"
  absent "$name: no home folder" "$HOME" "$program"
  host=$(hostname)
  [ ${#host} -ge 4 ] && absent "$name: no host name" "$host" "$program"
done

[ $fails -eq 0 ] && echo "reproducible: passed" || echo "reproducible: $fails failed"
exit $fails
