#!/bin/bash
# The size of KeloSetup.exe without its payload (the "stub"): the exe's size
# less the bytes of every file that the payload's resource script embeds.
#   stub_size.sh EXE PAYLOAD_RC [LIMIT_BYTES]
# Prints the figure; with a limit, fails when the stub is larger.
set -u
exe=$1 rc=$2 limit=${3:-}
[ -f "$exe" ] || { echo "FAIL: no $exe"; exit 1; }
[ -f "$rc" ] || { echo "FAIL: no $rc"; exit 1; }
total=$(stat -c %s "$exe") || exit 1
payload=0 files=0
while IFS= read -r file; do
  size=$(stat -c %s "$file") || { echo "FAIL: payload file $file is missing"; exit 1; }
  payload=$((payload + size)) files=$((files + 1))
done < <(sed -n 's/^.* DISCARDABLE "\(.*\)"\r\{0,1\}$/\1/p' "$rc")
[ "$files" -gt 0 ] || { echo "FAIL: $rc names no payload file"; exit 1; }
stub=$((total - payload))
printf 'stub: %d B (%.1f KB) = %d B exe - %d B in %d payload files\n' \
  "$stub" "$(awk "BEGIN{print $stub/1024}")" "$total" "$payload" "$files"
if [ -n "$limit" ] && [ "$stub" -gt "$limit" ]; then
  echo "FAIL: the stub is above $limit B"
  exit 1
fi
exit 0
