#!/usr/bin/env bash
# The privacy consent through the headless runner: a fresh install shows the start dialog on
# the map with the advertising objects off; ticking the check box and accepting switches them
# on; the next start on the same saved game shows no dialog and runs them at once.
# Usage: consent.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# run NAME ARGS...: runs the game on the one saved game all runs share.
run() {
    local name=$1
    shift
    run_game "$name" 0 --data-dir "$work/data" "$@"
}

# Fresh install: the dialog comes 0.2 s after the map starts; accepting needs the tick.
cat >"$work/fresh.txt" <<'SCRIPT'
wait 0.1
expect-inactive "Start policy"
wait 0.2
expect-active "Start policy"
expect-inactive "Interstitial integration"
expect-inactive "Network B"
tap "Accept policy button"
expect-active "Start policy"
expect-inactive "Interstitial integration"
tap "Start policy toggle"
tap "Accept policy button"
expect-inactive "Start policy"
expect-active "Interstitial integration"
expect-active "Network B"
wait 0.5
quit
SCRIPT
if run fresh --scene Map --script "$work/fresh.txt"; then
    contains fresh "GameModel.FirstMissionPressed =False"
fi

# The next start: no dialog, the advertising objects run from the late start on.
cat >"$work/again.txt" <<'SCRIPT'
wait 0.3
expect-inactive "Start policy"
expect-active "Interstitial integration"
expect-active "Network B"
expect-active "Privacy banner"
quit
SCRIPT
if run again --scene Map --script "$work/again.txt"; then
    lacks again "PR - "
fi

if [[ $failures -ne 0 ]]; then
    echo "consent: $failures failure(s)"
    exit 1
fi
echo "consent: ok"
