#!/bin/bash
# The rig's rerun rule: a crash of the program under test, or a failure it
# reports, is never run again, so a flaky crash cannot pass on a second try.
#   wine_run_test.sh WINE-RUN RIG_DIR EXIT_PROBE.exe
wine_run=$1 rig=$2 probe=$3
fails=0
expect() {  # HOW EXPECTED-EXIT-CODE-TEST
  local err rc
  err=$(mktemp)
  bash "$wine_run" "$rig" "$probe" "$1" >/dev/null 2>"$err"; rc=$?
  if ! eval "[ $rc $2 ]"; then echo "FAIL: $1: exit code $rc"; fails=$((fails + 1)); fi
  if grep -q 'running it again' "$err"; then echo "FAIL: $1 was run again"; fails=$((fails + 1)); fi
  echo "$1: exit code $rc"
  rm -f "$err"
}
expect ok '-eq 0'
expect fail '-eq 1'
expect crash '-ne 0'
exit $fails
