#!/usr/bin/env bash
# Crash safety of the saved progress, short form: the campaign played headless over real data
# folders, the game killed with SIGKILL at random moments; after each kill the store must pass
# SQLite's integrity check, no stored star or counter may have gone backwards, and the game must
# start from it. The long form is scripts/crash-trials with a trial count.
# Usage: crash_safety.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
src=$2
python3 "$src/scripts/crash-trials" 20 --exe "$exe" --lanes 2 --seed 20240611
