#!/usr/bin/env bash
# What a battle shows in the window, under a virtual X display: the opponent's castle has its
# mission sign (the component that fills the picture has done its work and hidden itself), a
# hurt unit shows its health bar, and a unit that dies leaves its figure falling where it fell.
# Drawn frames only: a headless run shows none of it.
# Usage: battle_look.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "$0")/lib/e2e.bash"
xvfb_pid=""
trap 'if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

if ! "$exe" --help | grep -qF "Window front end: built"; then
    echo "the window front end is not built: nothing to check"
    echo "0 passed, 0 failed"
    exit 0
fi
if ! command -v Xvfb >/dev/null; then
    echo "FAIL: Xvfb is missing (scripts/install-deps installs it)"
    echo "0 passed, 1 failed"
    exit 1
fi
Xvfb -displayfd 3 -screen 0 960x540x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
if [[ ! -s "$work/display" ]]; then
    fail "Xvfb did not start"
    cat "$work/xvfb.log"
    echo "$passes passed, $failures failed"
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy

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

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
