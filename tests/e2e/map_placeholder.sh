#!/usr/bin/env bash
# The game opens on "Map", which says no battle was played yet and starts one with "Play".
# Usage: map_placeholder.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/play.txt" <<'SCRIPT'
wait 0.2
expect "Map status" "^No battle played yet$"
tap Play button
wait-until-active "Start panel" 2
wait 1.5
expect "Amount of units label" "Player Units: 0"
quit
SCRIPT

if ! timeout 120 "$exe" --headless --seed 1 --data-dir "$work/data" --script "$work/play.txt" >"$work/log" 2>&1; then
    echo "FAIL: the map did not start a battle"
    sed 's/^/    /' "$work/log"
    exit 1
fi
if ! grep -qF "path = Backgrounds/Background0" "$work/log"; then
    echo "FAIL: the battle did not build its scenery"
    sed 's/^/    /' "$work/log"
    exit 1
fi
echo "map placeholder: ok"
