# The application is running when setup starts: it is told to quit, and it
# has ended before the installer writes any file.
. "$KELO_SOURCE/tests/e2e/lib.sh"
e2e_begin app_running

mkdir -p "$(c_drive)/Running"
cp "$KELO_BIN/../payload/Kelo.exe" "$(c_drive)/Running/Kelo.exe"
"$KELO_WINE" 'C:\Running\Kelo.exe' </dev/null >/dev/null 2>&1 &
app=$!
robot wait --class TKeloMainForm --timeout 20000 >/dev/null || fail "the application did not start"

dir="$(PROGRAM_FILES_UNIX)/Kelo"
start_installer en_US.UTF-8
order=""
for i in $(seq 1 300); do
  alive=$(kill -0 $app 2>/dev/null && echo 1 || echo 0)
  written=$([ -e "$dir" ] && echo 1 || echo 0)
  if [ $written = 1 ] && [ $alive = 1 ]; then order="files while running"; break; fi
  if [ $alive = 0 ]; then order="ended first"; break; fi
  sleep 0.05
done
check "the application ended before any file was written" "$order" "ended first"
wizard_wait || fail "the wizard did not appear"
check_no_window "no application window left" --class TKeloMainForm
wizard_click $WIZ_CANCEL
finish 30
check "exit code" "$EXIT_CODE" 0
e2e_end
