#!/bin/bash
# The Windows description and its three flags under each Windows version that
# Wine can pretend to be in a 64-bit prefix, compared with what the rules give
# for what Wine 8.0 reports there (a program without a supportedOS list sees
# 6.2.9200 on win8, win81 and win10; "ver" prints no "[Version ...]";
# GetProductInfo gives 0x1C on workstations and 0x07 on servers; the suite
# mask and the metrics are 0).  Then the console capture's code-page round
# trip under a Russian locale (OEM 866, ANSI 1251).
set -u
. "$KELO_SOURCE/tests/rig/rig.sh"
rig_init "$KELO_RIG"
rig_up || exit 1
out="$KELO_OUT/os_versions"
mkdir -p "$out"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name | description | vista is64 server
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

field() { sed -n "s/^$1=//p" "$2" | tr -d '\r'; }

for row in "${expected[@]}"; do
  IFS='|' read -r version description flags <<<"$row"
  p=$(rig_new_prefix "osver-$version") || { fail "$version: no prefix"; continue; }
  if ! WINEPREFIX=$p "$KELO_WINE" winecfg -v "$version" </dev/null >/dev/null 2>&1; then
    fail "$version: winecfg refused it"
  else
    report="$out/$version.txt"
    WINEPREFIX=$p timeout 120 "$KELO_WINE" "$KELO_BIN/os_probe.exe" </dev/null >"$report" 2>"$out/$version.err"
    echo "== $version"; cat "$report"
    got="$(field description "$report")"
    got_flags="$(field vista "$report") $(field is64 "$report") $(field server "$report")"
    [ "$got" = "$description" ] || fail "$version: description \"$got\", expected \"$description\""
    [ "$got_flags" = "$flags" ] || fail "$version: flags (vista is64 server) \"$got_flags\", expected \"$flags\""
    # the capture of "ver" left nothing in the temporary folder
    leftovers=$(find "$p/drive_c/users" -path '*/Temp/*' -regextype posix-extended -regex '.*/[a-z]{8}' 2>/dev/null)
    [ -z "$leftovers" ] || fail "$version: temporary files left: $leftovers"
  fi
  WINEPREFIX=$p wineserver -k 2>/dev/null
  WINEPREFIX=$p wineserver -w 2>/dev/null
  rm -rf "$p"
done

# The interpreter writes in the OEM code page; the capture gives back ANSI.
p=$(rig_new_prefix osver-russian)
if WINEPREFIX=$p LC_ALL=ru_RU.UTF-8 timeout 120 "$KELO_WINE" "$KELO_BIN/kelo_win_tests.exe" \
     --gtest_filter='OemTextToAnsi.*:ConsoleCommandTest.Oem*' </dev/null >"$out/russian.txt" 2>&1 &&
   grep -q '^\[  PASSED  \] 2 tests' "$out/russian.txt" && ! grep -q SKIPPED "$out/russian.txt"; then
  echo "== russian: OEM 866 output comes back in 1251"
else
  cat "$out/russian.txt"; fail "russian: code-page round trip"
fi
WINEPREFIX=$p wineserver -k 2>/dev/null
WINEPREFIX=$p wineserver -w 2>/dev/null
rm -rf "$p"

[ "$failures" -eq 0 ] && echo "all Windows versions as expected"
exit $((failures > 0))
