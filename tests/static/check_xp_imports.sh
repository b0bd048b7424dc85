#!/bin/bash
# Every function that a program imports must be exported by Windows XP SP3's
# own DLLs, or the loader refuses to start it there:
#   check_xp_imports.sh OBJDUMP LIST_FOLDER EXE...
# LIST_FOLDER holds one file per DLL (kernel32.txt, ...), one exported name a
# line; "#" starts a comment.  A DLL without a list fails as well, and so does
# any import by ordinal.  The import table is read with objdump -p; a run of
# objdump that fails, or that finds no imports at all, fails the test.
set -u
objdump=$1 lists=$2; shift 2
fail=0
bad() { echo "FAIL: $*"; fail=1; }

for exe in "$@"; do
  headers=$("$objdump" -p "$exe") || { bad "objdump cannot read $exe"; continue; }
  # "\t<hint-rva>\t <hint>  <name>" lines under each "DLL Name:" of the table.
  imports=$(printf '%s\n' "$headers" | awk '
    /^The Import Tables/ { inside = 1; next }
    inside && /^The / { inside = 0 }
    inside && /DLL Name:/ { dll = tolower($3); next }
    inside && dll != "" && /^\t[0-9a-f]+\t/ { print dll, $NF }')
  [ -n "$imports" ] || { bad "$exe: no imports found (is this the output of objdump -p?)"; continue; }

  # The PE header must not ask for a newer Windows than 5.1 either.
  for field in MajorOSystemVersion MajorSubsystemVersion; do
    minor=${field/Major/Minor}
    major_v=$(printf '%s\n' "$headers" | sed -n "s/^$field[[:space:]]*//p")
    minor_v=$(printf '%s\n' "$headers" | sed -n "s/^$minor[[:space:]]*//p")
    [ -n "$major_v" ] && [ -n "$minor_v" ] || { bad "$exe: no $field in the header"; continue; }
    [ $((major_v * 100 + minor_v)) -le 501 ] || bad "$exe: $field $major_v.$minor_v is newer than XP (5.1)"
  done

  # "dll name" for every function that the lists hold.
  known=$(for list in "$lists"/*.txt; do
            dll=$(basename "$list" .txt).dll
            sed 's/#.*//' "$list" | tr -d ' \t\r' | grep -v '^$' | sed "s/^/$dll /"
          done)
  [ -n "$known" ] || { bad "no export lists in $lists"; continue; }
  count=0
  while read -r dll name; do
    count=$((count + 1))
    [ -f "$lists/${dll%.dll}.txt" ] || { bad "$exe imports from $dll, which has no XP export list"; continue; }
    case "$name" in
      '<'*|[0-9]*) bad "$exe imports $dll by ordinal ($name)"; continue ;;
    esac
    grep -qxF -- "$dll $name" <<<"$known" ||
      bad "$exe imports $dll!$name, which Windows XP SP3 does not export"
  done <<<"$imports"
  echo "$exe: $count imports checked"
done
[ $fail = 0 ] && echo "ok: every import is exported by Windows XP SP3"
exit $fail
