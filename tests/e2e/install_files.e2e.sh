# Installing file lists under Wine with the real progress window and boxes,
# answered by the robot: the older-file question in its built-in forms (Yes
# replaces, No keeps the installed file), and the faults that must end with
# the boxes, the loop going on and nothing lost: a running program as the
# target, a disk that fills up while writing, a language folder that cannot
# be made.  (Wine does not enforce the read-only attribute against deletion,
# so a read-only target is not shown here.)
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin install_files

payload=$KELO_RIG/../payload
drive_c=$PREFIX/drive_c

# install LOCALE DIR LIST: starts the list installer in the background.
install() { start "$1" "$KELO_BIN/list_install.exe" "$2" "$3"; }
# answer BUTTON_ID: waits for a box, prints it, presses the button and
# waits until that box has closed.
answer() {
  local box
  box=$(text_box 20000)
  answer_box "$box" "$1" >&2
  printf '%s\n' "$box"
}
same() { cmp -s "$1" "$2" && echo same || echo different; }
exists() { [ -e "$1" ] && echo yes || echo no; }

# -- The older-file question, English: No keeps, Yes replaces -------------
mkdir -p "$drive_c/Kelo"
printf 'keac\0\0\x14installed bank' >"$drive_c/Kelo/keac.3bs"   # version 20 > 16
cp "$drive_c/Kelo/keac.3bs" "$KELO_OUT/keac.installed"
printf 'kenb\0\0\x40installed bank' >"$drive_c/Kelo/kenb.3bs"   # version 64 > 35
install en_US.UTF-8 'C:\Kelo' 'keac.3bs;kenb.3bs;'
box=$(answer 7)
check "question caption" "$(field caption "$box")" "Sound question"
check "question text" "$(field message "$box")" \
  'C:\\Kelo\\keac.3bs file installing is of older version\r\nthan the same already installed.\r\n\r\nDo you really want to replace existing\r\nnew file version 20 with an older file version 16?'
check "question buttons" "$(field buttons "$box")" "6,7"
box=$(answer 6)
check_contains "second question names kenb.3bs" "$(field message "$box")" 'C:\\Kelo\\kenb.3bs file installing'
finish 30
check "list result" "$(cat "$E2E_STDOUT" | tr -d '\r' | head -n 1)" "result=1"
check "No kept the installed keac.3bs" "$(same "$drive_c/Kelo/keac.3bs" "$KELO_OUT/keac.installed")" same
check "No removed ~keac.3bs" "$(exists "$drive_c/Kelo/~keac.3bs")" no
check "Yes replaced kenb.3bs" "$(same "$drive_c/Kelo/kenb.3bs" "$payload/kenb.3bs")" same
check "no ~kenb.3bs" "$(exists "$drive_c/Kelo/~kenb.3bs")" no

# -- The Russian form (no module loaded, Russian locale) -------------------
printf 'kedw\0\x2c\x01installed' >"$drive_c/Kelo/kedw.cok"   # version 300 > 191
install ru_RU.UTF-8 'C:\Kelo' 'kedw.cok;'
box=$(answer 7)
# "Резонный вопрос"
check "Russian question caption" "$(field caption "$box")" "$(printf '\xd0\xa0\xd0\xb5\xd0\xb7\xd0\xbe\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb9 \xd0\xb2\xd0\xbe\xd0\xbf\xd1\x80\xd0\xbe\xd1\x81')"
check_contains "Russian question versions" "$(field message "$box")" " 300 "
finish 30
check "No kept the installed kedw.cok" "$(head -c 7 "$drive_c/Kelo/kedw.cok" | od -An -tx1 | tr -d ' ')" "6b656477002c01"

# -- A running program as the target ---------------------------------------
# The installed Kelo.exe is newer and running: the question comes, Yes is
# answered, and the replace fails as Windows refuses to replace a running
# program: the error box names it, the running file stays, the loop goes on.
cp "$KELO_BIN/fixture_kelo_newer.exe" "$drive_c/Kelo/Kelo.exe"
start en_US.UTF-8 "$drive_c/Kelo/Kelo.exe"
kelo_pid=$PID
robot wait --class TKeloMainForm --timeout 15000 >/dev/null || fail "the installed program did not start"
install en_US.UTF-8 'C:\Kelo' 'Kelo.exe;soundon.exe;'
box=$(answer 6)
check_contains "running program: the question first" "$(field message "$box")" \
  'new file version 2.8.6.10 with an older file version 2.8.6.4?'
box=$(answer 1)
check "running program: error caption" "$(field caption "$box")" "Kelo"
check "running program: error text" "$(field message "$box")" 'Can'"'"'t install file C:\\Kelo\\Kelo.exe'
finish 30
check "running program: the loop went on" "$(exists "$drive_c/Kelo/soundon.exe")" yes
check "running program: the installed file stays" "$(same "$drive_c/Kelo/Kelo.exe" "$KELO_BIN/fixture_kelo_newer.exe")" same
check "running program: no ~Kelo.exe" "$(exists "$drive_c/Kelo/~Kelo.exe")" no
robot close --class TKeloMainForm >/dev/null || fail "the installed program's window cannot be closed"
PID=$kelo_pid; finish 15

# -- A disk that fills up while writing --------------------------------------
# An 8 MB tmpfs as drive K:.  keac.3bs (5.2 MB) is installed; its new copy
# does not fit, so it is kept as it was.  kena.3bs (8.8 MB) does not fit at
# all: its one box, and no partial file.  soundon.exe still fits and is
# installed.  The two that failed are counted.
# Mode 755: only its owner, the user that runs Wine, may change the drive's
# root (a tmpfs is 1777 otherwise, which Wine reads as a root that anyone
# may empty, and the options step refuses such a drive).
tmpfs=$KELO_OUT/install_files.tmpfs
mkdir -p "$tmpfs"
if mount_tmpfs "$tmpfs" mode=755,size=8m "disk full"; then
  trap 'umount "$tmpfs"; _e2e_cleanup' EXIT
  ln -sfn "$tmpfs" "$PREFIX/dosdevices/k:"
  mkdir -p "$tmpfs/Kelo"
  cp "$payload/keac.3bs" "$tmpfs/Kelo/keac.3bs"
  install en_US.UTF-8 'K:\Kelo' 'keac.3bs;kena.3bs;soundon.exe;'
  box=$(answer 1)
  check "disk full: the replaced file's box" "$(field message "$box")" 'Can'"'"'t install file K:\\Kelo\\keac.3bs'
  box=$(answer 1)
  check "disk full: the new file's box" "$(field message "$box")" 'Can'"'"'t install file K:\\Kelo\\kena.3bs'
  finish 60
  check "disk full: result, each failed file once" "$(tr -d '\r' <"$E2E_STDOUT")" \
    "$(printf 'result=1\nfailed=K:\\Kelo\\keac.3bs;K:\\Kelo\\kena.3bs;')"
  check "disk full: keac.3bs kept whole" "$(same "$tmpfs/Kelo/keac.3bs" "$payload/keac.3bs")" same
  check "disk full: no ~keac.3bs" "$(exists "$tmpfs/Kelo/~keac.3bs")" no
  check "disk full: no partial kena.3bs" "$(exists "$tmpfs/Kelo/kena.3bs")" no
  check "disk full: the loop went on" "$(same "$tmpfs/Kelo/soundon.exe" "$payload/soundon.exe")" same
fi

# -- A language folder that cannot be made ---------------------------------
mkdir -p "$drive_c/Kelo2"
echo "a file in the folder's place" >"$drive_c/Kelo2/language"
install en_US.UTF-8 'C:\Kelo2' 'codes.lng;english.lng;uninstall.exe;'
box=$(answer 1)
check "language folder: box" "$(field message "$box")" 'Can'"'"'t create C:\\Kelo2\\language\\.'
finish 30
check "language folder: result" "$(tr -d '\r' <"$E2E_STDOUT")" \
  "$(printf 'result=0\nfailed=')"
check "language folder: nothing installed" "$(exists "$drive_c/Kelo2/uninstall.exe")" no

e2e_end
