#!/usr/bin/env bash
# Soak, short form: sixteen battles driven by random input scripts (taps, drags, keys, unit and
# tactic buttons, the bomb, the pause menu, leaving and re-entering the battle) against the
# executable given; under the sanitizer build any AddressSanitizer, LeakSanitizer or
# undefined-behaviour report fails it, and so does a soak in which fewer than half of the
# scripts saw units of both sides fight. The long form is scripts/soak with a script count.
# Usage: soak.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
src=$2
keep=$(mktemp -d)
trap 'rm -rf "$keep"' EXIT
if ! python3 "$src/scripts/soak" 16 --exe "$exe" --seed 424242 --seconds 180 --jobs 2 --keep "$keep"; then
    for log in "$keep"/*.log; do
        echo "--- $log"
        grep -v '^path = \|^agent = \|^IsEnemy\|^enemyMatName' "$log" | tail -30
    done
    exit 1
fi
