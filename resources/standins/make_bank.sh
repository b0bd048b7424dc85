#!/bin/bash
# Makes one stand-in data bank of the application, deterministically:
#   make_bank.sh OUT NAME SIZE VERSION_OFFSET VERSION_WIDTH VERSION
# The file is SIZE bytes long, begins with its four-letter NAME and holds
# VERSION as a little-endian number of VERSION_WIDTH bytes (1 or 2) at
# VERSION_OFFSET (5 or 6), the only things the installer reads of it.  The
# rest of the first 16 bytes is zero; a repeated text line fills the rest.
set -eu
out=$1 name=$2 size=$3 offset=$4 width=$5 version=$6
[ ${#name} -eq 4 ] || { echo "make_bank.sh: the name must have four letters" >&2; exit 1; }

header=()
for ((i = 0; i < 16; i++)); do header[i]=0; done
header[offset]=$((version & 0xFF))
[ "$width" -eq 2 ] && header[offset + 1]=$(((version >> 8) & 0xFF))

{
  printf '%s' "$name"
  for ((i = 4; i < 16; i++)); do printf "\\x$(printf '%02x' "${header[i]}")"; done
  yes "$name stand-in data bank of Kelo" | head -c $((size - 16))
} >"$out.tmp"
[ "$(stat -c %s "$out.tmp")" -eq "$size" ] || { echo "make_bank.sh: wrong size" >&2; exit 1; }
mv "$out.tmp" "$out"
