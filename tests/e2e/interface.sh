#!/usr/bin/env bash
# The interface a player meets: the map's button to the unit gallery, whose cards carry the
# buttons' names and the prices; the pause menu's frame-rate readout, remembered by the next
# battle; and the results card of a lost battle.
# Usage: interface.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

cat >"$work/gallery.txt" <<'SCRIPT'
wait 0.5
tap "Gallery button"
wait 0.5
expect "Gallery title" "^Your army$"
expect "Unit name 1" "^Soldier$"
expect "Unit name 6" "^Robot$"
expect "Unit price 0" "^[0-9]+$"
expect "Unit stats 1" "^Lives [0-9]+\nDamage [0-9]+\nSpeed [0-9.]+$"
tap "Back button"
wait 0.5
expect-active "Gallery button"
quit
SCRIPT
run_game gallery 0 --scene Map --set-pref AGREED_START_POLICY=1 --script "$work/gallery.txt" || true

cat >"$work/fps.txt" <<'SCRIPT'
wait 2.5
expect-inactive "Frame rate"
tap "Pause button"
wait 0.2
tap "Frame rate toggle"
wait 0.6
expect-active "Frame rate"
expect "Frame rate text" "^[0-9]+\.[0-9]{2} FPS$"
tap "Resume button"
wait 0.2
expect-inactive "Pause panel"
expect-active "Frame rate"
quit
SCRIPT
cat >"$work/fps-again.txt" <<'SCRIPT'
wait 2.5
expect-active "Frame rate"
quit
SCRIPT
# The same data folder for both runs: the choice is saved.
if run_game fps 0 --scene Game --set-pref LAST_PLAYED_ZONE=1 --data-dir "$work/data-fps" --script "$work/fps.txt"; then
    run_game fps-again 0 --scene Game --set-pref LAST_PLAYED_ZONE=1 --data-dir "$work/data-fps" --script "$work/fps-again.txt" || true
fi

cat >"$work/results.txt" <<'SCRIPT'
wait 2.5
tap "Character buttons/0"
wait 6
tap "Surrender button"
wait 0.3
expect-active "Defeat card"
expect "Battle time text" "^Battle time  0:0[89]$"
expect "Units text" "^Units trained  [1-9][0-9]*   lost  0$"
expect "Kills text" "^Enemies killed  [0-9]+$"
expect "Gold earned text" "^Gold earned  [0-9]+$"
expect-active "Army chart/Column"
quit
SCRIPT
run_game results 0 --scene Game --set-pref LAST_PLAYED_ZONE=1 --script "$work/results.txt" || true

finish
