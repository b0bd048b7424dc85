#!/bin/bash
# Makes the payload of the large-payload benchmark (never stored in the
# repository): COPIES times every file of the installer's payload, made by the
# same generators (the build's payload folder), their digest table as the
# installer's own (resources/make_digests.sh), and the resource script that
# carries them all.
#   make_large_payload.sh PAYLOAD_DIR OUT_DIR COPIES
# Copy 0 keeps each file's name; copy c (1 to COPIES-1) has c in front of the
# extension (kena.3bs -> kena3.3bs), the rule the benchmark uses for its list.
# Resource types and names as the installer's own payload: upper case,
# language Russian.
set -euo pipefail
payload=$1 out=$2 copies=$3
rm -rf "$out.new"; mkdir -p "$out.new/files"
rc=$out.new/payload.rc
printf '// Made by tests/bench/make_large_payload.sh\n#include <windows.h>\n\nLANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT\n\n' >"$rc"
count=0
for file in "$payload"/*.*; do
  base=$(basename "$file"); stem=${base%.*}; ext=${base##*.}
  for ((c = 0; c < copies; c++)); do
    name=$stem; [ $c -gt 0 ] && name=$stem$c
    cp "$file" "$out.new/files/$name.$ext"
    # a type that begins with a digit must be quoted, and then needs a keyword
    printf '%s "%s" DISCARDABLE "%s"\n' "${name^^}" "${ext^^}" "$out/files/$name.$ext" >>"$rc"
    count=$((count + 1))
  done
done
bash "$(dirname "$0")/../../resources/make_digests.sh" "$out.new/digests.txt" "$out.new/files"/*
printf '\nPAYLOAD DIGEST DISCARDABLE "%s"\n' "$out/digests.txt" >>"$rc"
rm -rf "$out"; mv "$out.new" "$out"
echo "large payload: $count files, $(du -sb "$out/files" | cut -f1) bytes in $out"
