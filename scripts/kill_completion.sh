#!/bin/bash
# Kills KeloSetup.exe at many seeded moments of its completion, each in a
# fresh copy of an older installation, and restarts it after each: the
# end-to-end scenario interrupted_completion with more kills than the suite
# makes.  Prints each moment, where the kill landed and its outcome.
#
#   scripts/kill_completion.sh [KILLS [SEED]]     (default 24 kills, a new seed)
#
# Builds what it needs first (the shipped 32-bit build, as the suite does).
# The same seed and number of kills replay a schedule.
set -u
. "$(dirname "$0")/common.sh"
need_32bit_wine || exit 1
configure_and_build windows KeloSetup robot64 install_state hold_file || exit 1
build="$root/build/windows"
export KELO_KILLS=${1:-24}
# without a seed, one from the clock: each run explores other moments
export KELO_KILL_SEED=${2:-$(( $(date +%s) % 32768 ))}
export KELO_RIG="$build/rig" KELO_BIN="$build/bin" KELO_SOURCE="$root" KELO_OUT="$build/e2e-out"
exec bash "$root/tests/e2e/interrupted_completion.e2e.sh"
