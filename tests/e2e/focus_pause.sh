#!/usr/bin/env bash
# The app losing focus during a battle, through the headless runner's focus step: the battle
# kit's pause menu opens by itself (and the minimap hides behind it), game time stands still
# while the app is away, and the menu stays open on return until the player resumes.
# Usage: focus_pause.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

run() { run_game "$@"; }

cat >"$work/away.txt" <<'SCRIPT'
wait 1.5
expect-inactive "Start panel"
expect-inactive "Pause panel"
tap "Show\/hide minimap"
wait 0.1
expect-active "Minimap"
focus lost
wait 0.1
expect-active "Pause panel"
expect-inactive "Minimap"
# Away for a while: the round neither ends nor goes on meanwhile.
wait 20
focus gained
wait 0.5
expect-active "Pause panel"
expect-inactive "Victory panel"
expect-inactive "Game over panel"
tap "Resume button"
wait 0.1
expect-inactive "Pause panel"
expect-active "Minimap"
quit
SCRIPT
run away 0 --seed 1 --scene Game --script "$work/away.txt" || true

# Away and back between two frames still opens the menu.
cat >"$work/blink.txt" <<'SCRIPT'
wait 1.5
focus lost
focus gained
wait 0.1
expect-active "Pause panel"
quit
SCRIPT
run blink 0 --seed 1 --scene Game --script "$work/blink.txt" || true

# Without a battle nothing opens and the run goes on.
cat >"$work/map.txt" <<'SCRIPT'
wait 0.5
focus lost
wait 0.5
focus gained
wait 0.5
quit
SCRIPT
run map 0 --seed 1 --script "$work/map.txt" || true

# A bad focus step is reported before the first frame.
printf 'focus away\n' >"$work/bad.txt"
if run bad 2 --seed 1 --scene Game --script "$work/bad.txt"; then
    grep -qF "bad.txt:1: focus needs lost or gained" "$work/bad.log" && pass || fail "bad: no error line"
fi

finish
