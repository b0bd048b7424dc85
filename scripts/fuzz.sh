#!/bin/bash
# A fuzzing campaign for one target of tests/fuzz (not a test):
#   scripts/fuzz.sh TARGET [SECONDS]     default 600 seconds
# TARGET is module_reader, code_list, file_list, version_bytes, ver_output or
# lngcheck.  Builds the fuzz preset, fuzzes at the lowest priority on one core,
# starting from the committed corpus (and the shipped modules where the target
# reads modules), then adds the inputs that reached new coverage to
# tests/fuzz/corpus/TARGET, minimised.  An input that fails is kept in
# build/fuzz/campaign/TARGET/found/: minimise it, add it to
# tests/fuzz/found/TARGET and make it a host test once it is fixed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
target=${1:?usage: fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
src=$root/tests/fuzz
[ -f "$src/${target}_fuzz.cpp" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }

[ -f "$root/build/fuzz/CMakeCache.txt" ] || cmake --preset fuzz -S "$root" >/dev/null || exit 1
cmake --build --preset fuzz -j2 --target "${target}_fuzz" language_modules >/dev/null || exit 1
bin=$root/build/fuzz/tests/fuzz/${target}_fuzz
work=$root/build/fuzz/campaign/$target
mkdir -p "$work/corpus" "$work/found" "$src/corpus/$target"

seeds=("$src/corpus/$target")
[ -d "$src/found/$target" ] && seeds+=("$src/found/$target")
# Short inputs keep the runs fast and the corpus small; long lines, large
# files and long lists are the host tests' cases.
options=(-max_len=4096)
case $target in
  module_reader|code_list|lngcheck)
    seeds+=("$root/build/fuzz/payload" "$root/tests/host/data")
    options+=(-dict="$src/module.dict") ;;
esac

echo "fuzz.sh: $target for $seconds s"
# The working corpus ($work/corpus) is kept between campaigns.
# The processor time is printed too: on a shared machine it is what the
# campaign really had.
/usr/bin/time -f "fuzz.sh: %e s wall, %U s user + %S s system" -o "$work/time" \
  nice -n 19 "$bin" "${options[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$work/found/" "$work/corpus" "${seeds[@]}" \
  2>"$work/log" </dev/null
rc=$?
grep -E '^#[0-9]+.*(INITED|DONE)|stat::|Done [0-9]+ runs' "$work/log"
cat "$work/time"
[ $rc -eq 0 ] || { tail -n 40 "$work/log"; echo "fuzz.sh: $target failed; the input is in $work/found/"; }

# Minimise what is new against the committed corpus and the seeds: only
# inputs that reach code not reached before are added (edges, not hit
# counts), and nothing committed is removed.
merged=$work/merged
rm -rf "$merged"; mkdir -p "$merged"
for dir in "${seeds[@]}"; do
  find "$dir" -maxdepth 1 -type f ! -name '.*' -exec cp {} "$merged/" \;
done
before=$(ls "$merged" | sort)
nice -n 19 "$bin" "${options[@]}" -use_counters=0 -merge=1 "$merged" "$work/corpus" >"$work/merge.log" 2>&1
added=0
for f in $(comm -13 <(printf '%s\n' "$before") <(ls "$merged" | sort)); do
  cp "$merged/$f" "$src/corpus/$target/$f"; added=$((added + 1))
done
echo "fuzz.sh: $added inputs added to tests/fuzz/corpus/$target"
exit $rc
