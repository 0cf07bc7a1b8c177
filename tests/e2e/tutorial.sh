#!/usr/bin/env bash
# The first mission's tutorial and the bomb through the headless runner. A battle opened
# directly is the first mission (location 0 of zone 0), so its tutorial runs: pan to the enemy
# castle and back, train two gold miners, three soldiers, then order the attack. The second
# run aims the bomb with "Bomb button" and drops it with a tap on the field.
# Usage: tutorial.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# run NAME EXPECTED_CODE ARGS...: a run whose consent dialog was answered beforehand.
run() {
    local name=$1 expected=$2
    shift 2
    run_game "$name" "$expected" --set-pref AGREED_START_POLICY=1 "$@"
}
has() { contains "$@"; }

cat >"$work/tutorial.txt" <<SCRIPT
# The first mission, started from the map as a player does.
wait 0.5
tap "Location 0_0"
wait 0.4
tap "Start mission button"
wait-until-active "Start panel" 3
wait 1.7
expect-active "Arrow swipe right"
expect-active "Castle icons"
expect "Tutorial text" "^滑动!$"
expect-inactive "Character panel"
expect-inactive "Unit actions"
# Flick the field leftwards until the camera reaches the enemy castle: a flick in mid-lane
# glides on, so four of them cross the lane ...
$(flicks 3 1150 250)
expect-active "Arrow swipe right"
$(flicks 1 1150 250)
expect-active "Arrow swipe left"
expect-inactive "Arrow swipe right"
# ... and back to the player's castle.
$(flicks 4 250 1150)
wait-until-active "Arrow gold miner" 4
expect-active "Character panel"
expect "Tutorial text" "^训练2名镭矿工  $"
tap "Character buttons/0"
tap "Character buttons/0"
wait-until-active "Arrow soldier" 2
expect-inactive "Arrow gold miner"
expect "Tutorial text" "^训练3名战士  $"
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/1"
wait 0.2
expect-inactive "Arrow soldier"
expect-inactive "Tutorial text panel"
wait 25.5
expect-inactive "Unit actions"
wait-until-active "Unit actions" 1
expect-inactive "Arrow attack"
wait-until-active "Arrow attack" 1.5
tap "Attack button"
wait 0.2
expect-inactive "Arrow attack"
quit
SCRIPT
run tutorial 0 --seed 1 --script "$work/tutorial.txt" || true

# A battle that is not the first mission shows no tutorial and hides no control.
cat >"$work/silent.txt" <<'SCRIPT'
wait 2
expect-inactive "Arrow swipe right"
expect-inactive "Tutorial text panel"
expect-active "Character panel"
expect-active "Unit actions"
quit
SCRIPT
run silent 0 --seed 1 --scene Game --set-pref LAST_PLAYED_ZONE=1 --script "$work/silent.txt" || true

# The bomb: aim with the button, then a tap on the field drops it there.
cat >"$work/bomb.txt" <<'SCRIPT'
wait 1.7
expect-inactive "Bomb range"
tap "Bomb button"
wait 0.1
tap 640 250
wait 0.1
expect-inactive "Bomb range"
quit
SCRIPT
if run bomb 0 --seed 1 --scene Game --set-pref LAST_PLAYED_ZONE=1 --script "$work/bomb.txt"; then
    has bomb "path = Game/Explosion"
fi

finish
