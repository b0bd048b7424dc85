# KeloSetup.exe runs elevated, often from a Downloads folder that anyone can
# drop files into.  DLLs named like system DLLs are planted beside it, with
# Wine told to prefer them, and none may be loaded: the installer imports
# only DLLs that Windows takes from its system folder, restricts the search
# before anything else, and loads every other DLL from the system folder.
#
# A control program that loads the same names plainly shows that the planted
# DLLs are loaded when nothing prevents it (otherwise this proves nothing).
# A trace of the Wine processes shows which paths in the folder were looked
# at and which were opened.
#
# Wine resolves a system DLL's delayed imports (the common controls' theme
# library) without the restricted search; the installer therefore loads
# those DLLs from the system folder itself before any window exists.
#
# Wine's own user32.dll imports version.dll, so under Wine any program with
# windows gets a planted version.dll before its first instruction (Windows'
# user32 does not import it): for version.dll the installer is judged by its
# import table (the static check), not by its marker here.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin dll_planting

planted="version uxtheme dwmapi comctl32 msimg32 winmm"
overrides="version,uxtheme,dwmapi,comctl32,msimg32,winmm=n,b"
plant() {  # FOLDER: a fresh folder with the planted DLLs in it
  rm -rf "$1"; mkdir -p "$1"
  local n; for n in $planted; do cp "$KELO_BIN/../planted/$n.dll" "$1/"; done
}

# The control: everything planted is taken.
control="$KELO_OUT/planting/control"
plant "$control"
cp "$KELO_BIN/plain_loader.exe" "$control/"
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides" "$KELO_WINE" "$control/plain_loader.exe" \
  uxtheme.dll dwmapi.dll comctl32.dll msimg32.dll winmm.dll </dev/null >"$control/output.txt" 2>&1
for n in uxtheme dwmapi comctl32 msimg32 winmm; do
  check "control: a plain LoadLibrary takes the planted $n.dll" "$([ -f "$control/$n.dll.loaded" ] && echo taken)" taken
done

# The installer, in a folder like Downloads, traced.
downloads="$KELO_OUT/planting/downloads"
plant "$downloads"
cp "$KELO_BIN/KeloSetup.exe" "$downloads/"
trace="$KELO_OUT/planting/trace.log"
# Wine's server opens files for its clients: this prefix's server is
# restarted under the trace too (in the foreground, so that it stays traced),
# before anything else of the prefix runs.
wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
touch "$trace.start"
strace -f -qq -y -e trace=%file -o "$trace.server" wineserver -f -p10 </dev/null >/dev/null 2>&1 &
server=$!
# It takes clients once its socket is there (in a folder named after the
# prefix's device and inode, under /tmp/.wine-UID or, with Debian's Wine,
# /tmp/wine-XXXXXX), made after this server started; a client that came
# earlier would start a server of its own, untraced.
server_dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$PREFIX"))
socket=""
for i in $(seq 1 200); do
  for candidate in /tmp/.wine-"$(id -u)"/"$server_dir"/socket /tmp/wine-*/"$server_dir"/socket; do
    [ -S "$candidate" ] && [ "$candidate" -nt "$trace.start" ] && { socket=$candidate; break 2; }
  done
  sleep 0.1
done
[ -n "$socket" ] || fail "the traced server did not open its socket ($server_dir)"
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides" LC_ALL=en_US.UTF-8 \
  strace -f -qq -y -e trace=%file -o "$trace" "$KELO_WINE" "$downloads/KeloSetup.exe" </dev/null >/dev/null 2>&1 &
PID=$!
# Let it come as far as its first window (the wizard, or a box) on screen as
# drawn, then end it.
robot painted --exe KeloSetup.exe --timeout 60000 >/dev/null || fail "no window of the installer was painted"
screenshot planting-installer
wineserver -k 2>/dev/null
wait $PID $server 2>/dev/null
cat "$trace.server" >>"$trace"

for n in uxtheme dwmapi comctl32 msimg32 winmm; do
  check "installer: the planted $n.dll is not loaded" "$([ -f "$downloads/$n.dll.loaded" ] && echo loaded)" ""
done
echo "version.dll marker (Wine's user32 imports it): $([ -f "$downloads/version.dll.loaded" ] && echo present || echo absent)"

# What the trace says about the installer's folder (Wine reaches it both
# directly and through the prefix's dosdevices/z: link): the names in it.
in_folder() { grep -oE 'planting/downloads/[^"/>]+' | sed 's|.*/||'; }
echo "names looked up in the installer's folder (count):"
grep -F 'planting/downloads/' "$trace" | grep -v '\.loaded' | in_folder | sort | uniq -c | sed 's/^/   /'
# -y names the file behind each descriptor: a successful open ends in "= N</path>".
opened=$(grep -E 'open(at)?\(' "$trace" | grep -oE '= [0-9]+<[^>]*planting/downloads/[^>]*>' | in_folder | sort -u)
echo "files opened in it:"; printf '%s\n' "$opened" | sed 's/^/   /'
# An empty trace would show nothing opened: the installer's own file must be
# seen in it for an absence to count.
seen=$(printf '%s\n' "$opened" | grep -cix KeloSetup.exe)
for n in $planted; do
  [ $n = version ] && continue
  check "trace: the planted $n.dll is never opened" \
    "installer seen=$seen $n.dll=$(printf '%s\n' "$opened" | grep -cix "$n.dll")" "installer seen=1 $n.dll=0"
done
echo "version.dll opened (Wine's user32): $(printf '%s\n' "$opened" | grep -cix version.dll)"

# A 32-bit installer on 64-bit Windows asks for the system folder and is
# given the 32-bit one (syswow64, or for the common controls the x86
# side-by-side assembly); the trace names the files behind the descriptors.
if objdump -f "$downloads/KeloSetup.exe" | grep -q 'file format pei-i386'; then
  system_opens=$(grep -oE '= [0-9]+<[^>]*/drive_c/windows/[^>]*\.dll>' "$trace" | sed 's/.*drive_c\/windows\///; s/>$//' | sort -u)
  printf '%s\n' "$system_opens" >"$KELO_OUT/planting/system-dlls.txt"
  for n in uxtheme dwmapi; do
    check "32-bit: $n.dll comes from the 32-bit system folder" \
      "$(printf '%s\n' "$system_opens" | grep -cix "syswow64/$n.dll")" 1
  done
  check "32-bit: comctl32.dll comes from the x86 side-by-side assembly" \
    "$(printf '%s\n' "$system_opens" | grep -ciE '^winsxs/x86_microsoft\.windows\.common-controls_[^/]*/comctl32\.dll$')" 1
fi

e2e_end
