#!/usr/bin/env bash
# The battle scene through the headless runner: it sets up from the default record, fades in,
# shows the head-up display, toggles the unit panel, and a surrender shows the game-over panel
# while game time stands still. In the endless zone the scenery and castles are drawn at random.
# Usage: battle_spine.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

run() { run_game "$@"; }

# The default battle: start panel, fade, HUD, unit panel toggle, surrender.
cat >"$work/battle.txt" <<'SCRIPT'
expect-active "Start panel"
wait 1.5
expect-inactive "Start panel"
expect-active "Game panel"
expect-inactive "Game over panel"
expect-inactive "Victory panel"
expect-inactive "Mission"
expect "Player castle strength text" "^[1-9][0-9]*$"
expect "Amount of units label" "^Player Units: [0-9]+  \|  Enemy Units: [0-9]+  \|  Selected Units: 0$"
tap "Mission button"
expect-active "Mission"
expect "Mission text" "^摧毁敌人的城堡         $"
tap "Close mission button"
expect-inactive "Mission"
# A slash inside a name is written "\/".
tap "Show\/hide units"
expect-inactive "Character panel"
tap "Show\/hide units"
expect-active "Character panel"
tap "Surrender button"
wait 0.1
expect-active "Game over panel"
expect-inactive "Game panel"
# Game time stands still after a surrender: the automatic return never comes due.
wait 5
expect-active "Game over panel"
quit
SCRIPT
if run battle 0 --seed 1 --scene Game --set-pref LAST_PLAYED_ZONE=1 --script "$work/battle.txt"; then
    contains battle "GameModel.LocationInfo.BackgroundIndex = 0"
    contains battle "path = Backgrounds/Background0"
    contains battle "path = EnemyCastles/EnemyCastle0"
    contains battle "path = PlayerCastles/PlayerCastle0"
fi

# The endless zone draws its scenery: opponent castles 24 .. 54 without 29 and 30, player
# castles 0, 1, 6, 7 and 8.
for seed in 1 2 3 4 5 6; do
    name="endless$seed"
    if run "$name" 0 --seed "$seed" --scene Game --set-pref LAST_PLAYED_ZONE=4 --seconds 0.5; then
        enemy=$(grep -oE 'path = EnemyCastles/EnemyCastle[0-9]+' "$work/$name.log" | grep -oE '[0-9]+$' || true)
        player=$(grep -oE 'path = PlayerCastles/PlayerCastle[0-9]+' "$work/$name.log" | grep -oE '[0-9]+$' || true)
        background=$(grep -oE 'path = Backgrounds/Background[0-9]+' "$work/$name.log" | grep -oE '[0-9]+$' || true)
        if [[ -n $enemy && $enemy -ge 24 && $enemy -le 54 && $enemy -ne 29 && $enemy -ne 30 ]]; then pass; else fail "$name: opponent castle '$enemy'"; fi
        if [[ $player =~ ^(0|1|6|7|8)$ ]]; then pass; else fail "$name: player castle '$player'"; fi
        if [[ -n $background && $background -le 45 ]]; then pass; else fail "$name: background '$background'"; fi
        if grep -qF "Manager: " "$work/$name.log"; then fail "$name: the scene misses content"; else pass; fi
    fi
done

finish
