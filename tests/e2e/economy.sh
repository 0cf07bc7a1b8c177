#!/usr/bin/env bash
# The battle's production queue through the headless runner: a press of the first unit button
# pays the gold miner's price at once, the queue badge counts it, and after its build time the
# miner stands on the field. A press without enough gold shows the gold warning instead.
# Usage: economy.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

run() { run_game "$@"; }

# The default battle (600 gold, six units). The gold miner costs 45 and takes 6 seconds.
cat >"$work/buy.txt" <<'SCRIPT'
wait 1.5
expect-inactive "Start panel"
expect "gold text" "^600$"
expect "Character buttons/0/Price" "^45$"
expect "Character buttons/1/Price" "^30$"
expect-inactive "Character buttons/0/Queue badge"
expect-inactive "gold warning"
tap "Character buttons/0"
expect "gold text" "^555$"
expect-active "Character buttons/0/Queue badge"
expect "Character buttons/0/Queue badge" "^1$"
expect-active "Character buttons/0/Progress"
expect "Amount of units label" "^Player Units: 0  "
wait 5.5
expect "Amount of units label" "^Player Units: 0  "
wait 1
expect "Amount of units label" "^Player Units: 1  "
expect-inactive "Character buttons/0/Queue badge"
expect-inactive "Character buttons/0/Progress"
expect "gold text" "^555$"
quit
SCRIPT
if run buy 0 --seed 1 --scene Game --set-pref LAST_PLAYED_ZONE=1 --script "$work/buy.txt"; then
    lacks buy "Manager: "
    lacks buy "Player roster"
fi

# Buying until the gold runs out: thirteen miners cost 585 of the 600; the fourteenth press
# warns, takes nothing and queues nothing.
{
    echo "wait 1.5"
    for _ in $(seq 13); do echo 'tap "Character buttons/0"'; done
    echo 'expect "gold text" "^15$"'
    echo 'expect "Character buttons/0/Queue badge" "^13$"'
    echo 'expect-inactive "gold warning"'
    echo 'tap "Character buttons/0"'
    echo 'expect-active "gold warning"'
    echo 'expect "gold text" "^15$"'
    echo 'expect "Character buttons/0/Queue badge" "^13$"'
    echo 'wait 2.1'
    echo 'expect-inactive "gold warning"'
    echo 'quit'
} >"$work/broke.txt"
run broke 0 --seed 1 --scene Game --set-pref LAST_PLAYED_ZONE=1 --script "$work/broke.txt" || true

finish
