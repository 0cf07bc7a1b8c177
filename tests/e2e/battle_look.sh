#!/usr/bin/env bash
# What a battle shows in the window, under a virtual X display: the opponent's castle has its
# mission sign (the component that fills the picture has done its work and hidden itself), a
# hurt unit shows its health bar, and a unit that dies leaves its figure falling where it fell.
# Drawn frames only: a headless run shows none of it.
# Usage: battle_look.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "$0")/lib/e2e.bash"
if ! window_display 960x540; then finish; exit; fi

# Five soldiers go over to the attack; the opponent's defenders meet them.
cat >"$work/fight.txt" <<'SCRIPT'
wait 1.5
expect-active "Mission sign/Board"
expect-inactive "Set enemy house image"
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/1"
wait 1
tap "Attack button"
wait-until-active Health 200
wait-until-active "Fallen UnarmedKnight" 200
quit
SCRIPT
code=0
timeout 280 "$exe" --scene Game --size 960x540 --seed 1 --data-dir "$work/data" --script "$work/fight.txt" \
    >"$work/fight.log" 2>&1 || code=$?
if [[ $code -eq 0 ]]; then
    pass
else
    fail "the fight in the window: exit code $code"
    show fight
fi

finish
