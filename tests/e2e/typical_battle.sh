#!/usr/bin/env bash
# The first mission played through the real scenes, headless: from the map into the battle,
# through the tutorial; gold miners gather, soldiers hold the defence line, the attack order
# sends them on, they wear the enemy castle down until its key piece falls, the round is won,
# and the map comes back with the star stored. A player who does nothing loses the same
# mission within a bounded time, and earns no star.
# Usage: typical_battle.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# run NAME DATA SEED SCRIPT: plays the script over the saved game in $work/DATA.
# The consent dialog of a fresh install is answered beforehand: its own test covers it.
run() { run_game "$1" 0 --seed "$3" --data-dir "$work/$2" --set-pref AGREED_START_POLICY=1 --script "$4"; }

# The opening both runs share: the map, the first location, its start button.
opening='wait 0.5
expect "Collected stars text" "^0/7$"
expect-active "Location 0_0"
expect-inactive "Location 0_1"
tap "Location 0_0"
wait 0.4
tap "Start mission button"
wait-until-active "Start panel" 3
# The battle scene is built; its panels settle when it starts, on the next frame.
wait 1.7'

cat >"$work/win.txt" <<SCRIPT
$opening
# The tutorial asks for a look at the enemy castle and back: four quick flicks each way ...
$(flicks 4 1150 250)
$(flicks 4 250 1150)
wait-until-active "Arrow gold miner" 4
# ... then two gold miners, who walk to the nuggets and bring gold home ...
tap "Character buttons/0"
tap "Character buttons/0"
wait-until-active "Arrow soldier" 2
# ... and three soldiers, who hold the defence line in front of the castle.
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/1"
wait-until-active "added gold text" 40
expect "added gold text" "^\\+[0-9]+$"
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/1"
wait-until-active "Attack button" 30
wait 15
expect "Amount of units label" "^Player Units: [1-9][0-9]*  "
# The attack order: the army marches on the enemy castle until its key piece falls.
tap "Attack button"
wait-until-active "Victory panel" 300
expect-inactive "Game over panel"
# The map comes back by itself, with the star stored and the next location open.
wait-until-active "Location 0_1" 10
expect "Collected stars text" "^1/7$"
SCRIPT

cat >"$work/idle.txt" <<SCRIPT
$opening
expect-inactive "Game over panel"
wait-until-active "Game over panel" 400
expect-inactive "Victory panel"
wait-until-active "Location 0_0" 10
expect "Collected stars text" "^0/7$"
expect-inactive "Location 0_1"
SCRIPT

# The star survives the run: a new start over the same data folder shows it.
cat >"$work/next.txt" <<'SCRIPT'
wait 0.5
expect "Collected stars text" "^1/7$"
expect-active "Location 0_1"
SCRIPT

for seed in 3 11; do
    if run "win$seed" "won$seed" "$seed" "$work/win.txt"; then
        run "next$seed" "won$seed" "$seed" "$work/next.txt" || true
    fi
done
run idle idle 5 "$work/idle.txt" || true

finish
