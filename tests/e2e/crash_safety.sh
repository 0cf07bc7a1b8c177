#!/usr/bin/env bash
# Crash safety of the saved progress, short form: the campaign played headless over real data
# folders, the game killed with SIGKILL at random moments and at each file-changing call of one
# winning run; after each kill the store must pass SQLite's integrity check, no stored
# star or counter may have gone backwards, what the game acknowledged must be there, and the
# game must start from it. Then the checker's self-test: each planted fault must be reported.
# The long form is scripts/crash-trials with a trial count and --aimed runs.
# Usage: crash_safety.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
src=$2
python3 "$src/scripts/crash-trials" 20 --exe "$exe" --lanes 2 --seed 20240611
# One winning run (the first mission) killed at each of its calls: the sanitizer build is slow.
python3 "$src/scripts/crash-trials" 0 --aimed 1 --exe "$exe" --lanes 1 --seed 20240611
python3 "$src/scripts/crash-trials" --self-test --exe "$exe" --seed 20240611
