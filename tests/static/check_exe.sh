#!/bin/bash
# Static checks of a built KeloSetup.exe (or uninstall.exe, which runs
# elevated too):
#   check_exe.sh EXE OBJDUMP EXPECTED_FORMAT
# - its static imports are only DLLs that Windows always takes from the
#   system folder (KnownDLLs), so nothing beside the exe is loaded before its
#   first instruction;
# - the manifest asks for administrator rights and Common Controls 6,
#   declares the process aware of each monitor's DPI (per monitor, version 2
#   then 1, and "true/PM" for the systems before) and lists no supported
#   Windows versions;
# - it is a GUI program of the expected format (pei-i386 for the shipped one),
#   Terminal-Server-aware (no per-user Windows folder on a Remote Desktop
#   host).
set -u
exe=$1 objdump=$2 format=$3
fail=0
bad() { echo "FAIL: $*"; fail=1; }

[ "$(basename "$exe")" != setup.exe ] || bad "the output must not be named setup.exe"
headers=$("$objdump" -p "$exe") || { echo "FAIL: cannot read $exe"; exit 1; }
echo "$headers" | grep -q "file format $format" || bad "not $format"
echo "$headers" | grep -q "Subsystem.*(Windows GUI)" || bad "not a GUI program"
# IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, 0x8000 of DllCharacteristics.
characteristics=$(echo "$headers" | sed -n 's/^DllCharacteristics[[:space:]]*\([0-9a-fA-F]*\).*/\1/p')
[ -n "$characteristics" ] || bad "no DllCharacteristics in the header"
[ -n "$characteristics" ] && [ $((0x$characteristics & 0x8000)) -ne 0 ] || bad "not Terminal-Server-aware"

allowed=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll msvcrt.dll "
imports=$(echo "$headers" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
echo "imports: $(echo $imports)"
for dll in $imports; do
  case "$allowed" in *" $dll "*) ;; *) bad "imports $dll, which Windows may take from the exe's folder";; esac
done

manifest=$(grep -a -o '<assembly.*</assembly>' "$exe" | head -n 1)
[ -z "$manifest" ] && manifest=$(tr -d '\r\n' <"$exe" | grep -a -o '<assembly.*</assembly>' | head -n 1)
echo "$manifest" | grep -q 'level="requireAdministrator"' || bad "manifest lacks requireAdministrator"
echo "$manifest" | grep -q 'Microsoft.Windows.Common-Controls' || bad "manifest lacks Common Controls 6"
echo "$manifest" | grep -q '<dpiAware [^>]*>true/PM</dpiAware>' || bad "manifest lacks dpiAware true/PM"
echo "$manifest" | grep -q '<dpiAwareness [^>]*>PerMonitorV2, *PerMonitor</dpiAwareness>' ||
  bad "manifest lacks dpiAwareness PerMonitorV2, PerMonitor"
echo "$manifest" | grep -q 'supportedOS' && bad "manifest lists supported Windows versions"

[ $fail = 0 ] && echo "ok: $exe"
exit $fail
