#!/bin/bash
# A release folder for the tests, from the main build's stand-ins but with
# other sizes and contents than the payload that build embeds, so that an
# installation shows whose bytes it carries:
#   make_folder.sh PAYLOAD_DIR BIN_DIR OUT
# - Kelo.exe is the newer stand-in (fixture_kelo_newer, another FileVersion);
# - the helpers and the libraries are the stand-ins with a text appended;
# - the data banks are made anew with other sizes and versions;
# - english.lng is the built module with another [LangVer], so that the
#   folder's module wins over the one built here; uninstall.exe stays ours.
set -euo pipefail
payload=$1 bin=$2 out=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$out" && mkdir -p "$out"
cp "$bin/fixture_kelo_newer.exe" "$out/Kelo.exe"
for file in soundon.exe kesrvc.exe bass.dll bassflac.dll basswma.dll; do
  { cat "$payload/$file"; head -c 3001 < <(yes "$file of the test release"); } >"$out/$file"
done
make_bank() { bash "$source_dir/resources/standins/make_bank.sh" "$out/$1.$2" "$1" "$3" "$4" "$5" "$6"; }
make_bank keac 3bs 70001 6 1 17
make_bank keda 3bs 50003 6 1 3
make_bank kena 3bs 40009 6 1 1
make_bank kenb 3bs 30011 6 1 36
make_bank kedw cok 60013 5 2 300
awk 'fix { print "2999\r"; fix = 0; next } /^\[LangVer\]/ { fix = 1 } { print }' "$payload/english.lng" >"$out/english.lng"
grep -q '^2999' "$out/english.lng"
