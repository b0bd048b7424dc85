#!/bin/bash
# Runs a fuzz target once over every file of the given folders (missing
# folders are skipped), without fuzzing: a regression check.
#   regress.sh TARGET FOLDER...
set -uo pipefail
target=$1; shift
files=()
for dir in "$@"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$dir" -maxdepth 1 -type f ! -name '.*' -print0 | sort -z)
done
if [ ${#files[@]} -eq 0 ]; then echo "regress: no inputs for $(basename "$target")"; exit 1; fi
# Files given one by one are run, not fuzzed; the first failure stops the run.
"$target" -timeout=20 -rss_limit_mb=4096 "${files[@]}" >"${TMPDIR:-/tmp}/regress.$$" 2>&1
rc=$?
if [ $rc -ne 0 ]; then cat "${TMPDIR:-/tmp}/regress.$$"; fi
rm -f "${TMPDIR:-/tmp}/regress.$$"
echo "$(basename "$target"): ${#files[@]} inputs, exit code $rc"
exit $rc
