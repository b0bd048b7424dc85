#!/bin/bash
# The one time that the build writes into the programs (the PE header's
# Time/Date), so that two builds of the same sources give the same bytes:
# SOURCE_DATE_EPOCH when it is set, else the time of the last commit.
#
#   source_date.sh stamp SOURCE_DIR STAMP
#       Writes the time into STAMP, rewritten only when it changes, so that
#       the programs are linked again when it does (cmake/reproducible.cmake).
#   source_date.sh link STAMP COMMAND...
#       Runs the link COMMAND with SOURCE_DATE_EPOCH set from STAMP, which
#       the linker takes for the header's time.
set -uo pipefail

die() { echo "source date: $*" >&2; exit 1; }

epoch() {
  local source_dir=$1 value
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    value=$SOURCE_DATE_EPOCH
  elif ! value=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || [ -z "$value" ]; then
    # Sources without their history (an unpacked archive): a fixed time.
    echo "source date: SOURCE_DATE_EPOCH is not set and $source_dir has no commit: the time is 0" >&2
    value=0
  fi
  [[ $value =~ ^[0-9]+$ ]] || die "SOURCE_DATE_EPOCH is not a number of seconds: $value"
  # The PE header holds 32 bits.
  [ "$value" -le 4294967295 ] || die "SOURCE_DATE_EPOCH does not fit the PE header's 32 bits: $value"
  echo "$value"
}

case ${1:-} in
  stamp)
    [ $# -eq 3 ] || die "usage: source_date.sh stamp SOURCE_DIR STAMP"
    value=$(epoch "$2") || exit 1
    if [ "$(cat "$3" 2>/dev/null)" != "$value" ]; then
      echo "$value" >"$3.new" && mv "$3.new" "$3" || die "cannot write $3"
    fi
    ;;
  link)
    [ $# -ge 3 ] || die "usage: source_date.sh link STAMP COMMAND..."
    stamp=$2; shift 2
    value=$(cat "$stamp" 2>/dev/null) || die "no time in $stamp: the stamp step has not run"
    SOURCE_DATE_EPOCH=$value exec "$@"
    ;;
  *) die "usage: source_date.sh stamp SOURCE_DIR STAMP | link STAMP COMMAND..." ;;
esac
