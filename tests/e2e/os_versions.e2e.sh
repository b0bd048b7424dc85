#!/bin/bash
# The Windows description and its three flags under each Windows version that
# Wine can pretend to be in a 64-bit prefix, compared with what the rules give
# for what Wine 8.0 reports there (a program without a supportedOS list sees
# 6.2.9200 on win8, win81 and win10; "ver" prints no "[Version ...]";
# GetProductInfo gives 0x1C on workstations and 0x07 on servers; the suite
# mask and the metrics are 0).  Each version gets a fresh prefix.  Then the
# console capture's code-page round trip under a Russian locale (OEM 866,
# ANSI 1251).  The probe's reports stay in $KELO_OUT/os_versions/.
. "$KELO_SOURCE/tests/e2e/lib.sh"
E2E_NAME=os_versions
rig_init "$KELO_RIG"
rig_up || { echo "FAIL: no rig"; exit 1; }
out="$KELO_OUT/os_versions"
mkdir -p "$out"

# version | description | vista is64 server
expected=(
  "vista|Microsoft Windows Vista Ultimate N 64-bit Service Pack 2|1 1 0"
  "win2008|Microsoft Windows Server 2008 Standard Server 64-bit Service Pack 2|1 1 1"
  "win7|Microsoft Windows 7 Ultimate N 64-bit Service Pack 1|1 1 0"
  "win2008r2|Microsoft Windows Server 2008 R2 Standard Server 64-bit Service Pack 1|1 1 1"
  "win8|Microsoft Windows 8 Ultimate N 64-bit|1 1 0"
  "win81|Microsoft Windows 8.1 Ultimate N 64-bit|1 1 0"
  "win10|Microsoft Windows 10 Ultimate N 64-bit|1 1 0"
  "win2003|Microsoft Windows Server 2003 Standard x64 Service Pack 2|0 0 1"
  "winxp64|Microsoft Windows XP Professional x64 Service Pack 2|0 0 0"
)

# drop_prefix PATH: stops its server and removes it
drop_prefix() {
  WINEPREFIX=$1 wineserver -k 2>/dev/null
  WINEPREFIX=$1 wineserver -w 2>/dev/null
  [ -n "${KELO_KEEP:-}" ] || rm -rf "$1"
}

for row in "${expected[@]}"; do
  IFS='|' read -r version description flags <<<"$row"
  p=$(rig_new_prefix "osver-$version") || { fail "$version: no prefix"; continue; }
  if ! WINEPREFIX=$p "$KELO_WINE" winecfg -v "$version" </dev/null >/dev/null 2>&1; then
    fail "$version: winecfg refused it"
    drop_prefix "$p"; continue
  fi
  report=$(WINEPREFIX=$p timeout 120 "$KELO_WINE" "$KELO_BIN/os_probe.exe" </dev/null 2>/dev/null | tr -d '\r')
  printf '%s\n' "$report" >"$out/$version.txt"
  check "$version: description" "$(field description "$report")" "$description"
  check "$version: vista is64 server" \
    "$(field vista "$report") $(field is64 "$report") $(field server "$report")" "$flags"
  # the capture of "ver" left no eight-letter file in the temporary folder
  check "$version: temporary folder" \
    "$(find "$p/drive_c/users" -path '*/Temp/*' -regextype posix-extended -regex '.*/[a-z]{8}' 2>&1; echo "find=$?")" "find=0"
  drop_prefix "$p"
done

# The interpreter writes in the OEM code page; the capture gives back ANSI.
p=$(rig_new_prefix osver-russian)
WINEPREFIX=$p LC_ALL=ru_RU.UTF-8 timeout 120 "$KELO_WINE" "$KELO_BIN/kelo_win_tests.exe" \
  --gtest_filter='OemTextToAnsi.*:ConsoleCommandTest.Oem*' </dev/null >"$out/russian.txt" 2>&1
check "russian: OEM 866 output back in 1251" \
  "$(grep -c -E '^\[       OK \]' "$out/russian.txt") skipped=$(grep -c SKIPPED "$out/russian.txt")" "2 skipped=0"
drop_prefix "$p"

e2e_end
