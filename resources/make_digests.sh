#!/bin/bash
# Makes the payload's digest table that KeloSetup.exe checks each resource
# against before it writes the file (src/install/payload_digest.h):
#   make_digests.sh OUT FILE...
# One line per file: TYPE NAME SIZE CRC32, the type and name being the
# extension and the file name without it, upper case, as the resource
# compiler stores them.  The CRC-32 is the one that gzip keeps in its
# trailer (the last eight bytes: CRC-32 then size, both little-endian).
set -euo pipefail
out=$1; shift
: >"$out.tmp"
for file in "$@"; do
  base=${file##*/}
  name=${base%.*} type=${base##*.}
  size=$(stat -c %s "$file")
  read -r b0 b1 b2 b3 < <(gzip -1 -n -c "$file" | tail -c 8 | head -c 4 | od -An -tx1)
  printf '%s %s %s %s\n' "${type^^}" "${name^^}" "$size" "$b3$b2$b1$b0" >>"$out.tmp"
done
mv "$out.tmp" "$out"
