#!/bin/bash
# The build refuses a release folder, naming the file and the reason, before
# anything is taken into the payload:
#   refusals.sh SOURCE_DIR WORK_DIR TOOLCHAIN_FILE MINGW_ARCH GENERATOR PAYLOAD_DIR BIN_DIR
# A good folder (make_folder.sh) is checked first: each file's version is
# printed as the installer will read it.  Then one fault at a time, each in
# a fresh copy of the good folder, and only the step that takes the folder's
# files is built.
set -u
source_dir=$1 work=$2 toolchain=$3 arch=$4 generator=$5 payload=$6 bin=$7
fails=0
check() { if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1"; echo "   got:      [$2]"; echo "   expected: [$3]"; fails=$((fails + 1)); fi; }
says() {  # WHAT LOG TEXT
  if grep -qF -- "$3" "$2"; then echo "ok: $1"; else echo "FAIL: $1: no \"$3\" in:"; cat "$2"; fails=$((fails + 1)); fi
}

good=$work/good folder=$work/folder tree=$work/tree
mkdir -p "$work"
bash "$(dirname "$0")/make_folder.sh" "$payload" "$bin" "$good" || { echo "FAIL: no test folder"; exit 1; }
rm -rf "$folder" && cp -a "$good" "$folder"
cmake -S "$source_dir" -B "$tree" -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKELO_MINGW_ARCH="$arch" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DKELO_RELEASE_DIR="$folder" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; echo "FAIL: configure"; exit 1; }
says "the configure step says which file wins over ours" "$work/configure.log" \
  "english.lng from the release folder, instead of the one built here"
take() { cmake --build "$tree" --target kelo_release_files >"$1" 2>&1; }

take "$work/good.log"
check "a good folder is taken" "$?" 0
says "Kelo.exe's version as the installer reads it" "$work/good.log" "release: Kelo.exe, $(stat -c %s "$good/Kelo.exe") bytes, version 2.8.6.10"
says "a data bank's version" "$work/good.log" "release: kedw.cok, 60013 bytes, version 300"
says "a helper without a version" "$work/good.log" "release: soundon.exe, $(stat -c %s "$good/soundon.exe") bytes, version none"
says "the folder's language module" "$work/good.log" "release: english.lng, $(stat -c %s "$good/english.lng") bytes, version 2999, from the release folder"
check "the payload holds the folder's Kelo.exe" "$(cmp -s "$good/Kelo.exe" "$tree/payload/Kelo.exe" && echo same)" same
check "the payload holds the folder's english.lng" "$(cmp -s "$good/english.lng" "$tree/payload/english.lng" && echo same)" same

# The folder's uninstaller wins over ours, and the build says so.
cp "$good/soundon.exe" "$folder/uninstall.exe"
take "$work/uninstaller.log"
check "a folder with an uninstaller is taken" "$?" 0
says "the build says whose uninstaller it takes" "$work/uninstaller.log" \
  "release: uninstall.exe, $(stat -c %s "$folder/uninstall.exe") bytes, version none, from the release folder instead of the one built here"
check "the payload holds the folder's uninstaller" \
  "$(cmp -s "$folder/uninstall.exe" "$tree/payload/uninstall.exe" && echo same)" same
# Without it again, the build's own comes back: the copy is not left in the
# payload, where it would be newer than the program it is made from.
cp "$folder/uninstall.exe" "$work/uninstall.taken"
rm "$folder/uninstall.exe"
take "$work/ours-again.log"
check "the folder's uninstaller is no longer in the payload" \
  "$(cmp -s "$work/uninstall.taken" "$tree/payload/uninstall.exe" && echo kept || echo gone)" gone

# NAME: what is done to the folder; the message the build must give.
faults=(
  "missing|rm \"\$f/soundon.exe\"|soundon.exe: missing"
  "empty|: >\"\$f/bass.dll\"|bass.dll: the file is empty"
  "unknown|cp \"\$f/Kelo.exe\" \"\$f/kelo.exe\"|kelo.exe: no list of the product names this file"
  "not PE|printf 'MZ not a program' >\"\$f/bassflac.dll\"|bassflac.dll: not a 32- or 64-bit Windows program"
  "no FileVersion|cp \"$bin/fixture_no_translation.exe\" \"\$f/Kelo.exe\"|Kelo.exe: no FileVersion in its version resource"
  "unreadable bank|head -c 6 \"$good/keac.3bs\" >\"\$f/keac.3bs\"|keac.3bs: too short to hold its version"
)
for fault in "${faults[@]}"; do
  IFS='|' read -r name action message <<<"$fault"
  rm -rf "$folder" && cp -a "$good" "$folder"
  f=$folder
  eval "$action"
  # A file that no fault touches, with other bytes than the payload holds:
  # a take that went ahead in spite of the refusal changes the payload.
  printf 'another build of kesrvc.exe (%s)\n' "$name" >>"$f/kesrvc.exe"
  check "$name: the folder's kesrvc.exe is not the payload's" \
    "$(cmp -s "$f/kesrvc.exe" "$tree/payload/kesrvc.exe" && echo same || echo other)" other
  before=$(cd "$tree/payload" && sha256sum -- *)
  take "$work/fault.log"
  check "$name: the build stops" "$(test $? -ne 0 && echo stopped)" stopped
  says "$name: the build names the file and the reason" "$work/fault.log" "$message"
  says "$name: nothing is taken" "$work/fault.log" "nothing was taken into the payload"
  check "$name: the payload is as it was" "$(cd "$tree/payload" && sha256sum -- *)" "$before"
done

[ $fails -eq 0 ] && echo "release refusals: passed" || echo "release refusals: $fails failed"
exit $fails
