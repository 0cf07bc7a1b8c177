#!/usr/bin/env bash
# The app losing focus during a battle, through the headless runner's focus step: the battle
# kit's pause menu opens by itself (and the minimap hides behind it), game time stands still
# while the app is away, and the menu stays open on return until the player resumes.
# Usage: focus_pause.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

pass() { passes=$((passes + 1)); }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run NAME EXPECTED_CODE ARGS...: runs the game, keeps its output in $work/NAME.log.
run() {
    local name=$1 expected=$2
    shift 2
    local code=0
    "$exe" --headless --data-dir "$work/data-$name" "$@" >"$work/$name.log" 2>&1 || code=$?
    if [[ $code -ne $expected ]]; then
        fail "$name: exit code $code, expected $expected"
        sed 's/^/    /' "$work/$name.log"
        return 1
    fi
    pass
}

cat >"$work/away.txt" <<'SCRIPT'
wait 1.5
expect-inactive "Start panel"
expect-inactive "Pause panel"
# "Show/hide minimap" has a '/' in its name: tap its spot (top right, beside the pause button, 1280x720 screen).
tap 1110 650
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

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
