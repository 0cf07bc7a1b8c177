#!/usr/bin/env bash
# Interstitials through the real scenes: once the player has agreed, the map sets the two
# networks up on its first load; every second return from a battle shows an advertisement
# (network A first), which the player closes; without consent nothing of it runs.
# Usage: ads.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# A battle given up and left by the game-over panel's button, back to the map.
give_up_one_battle() {
    cat <<'SCRIPT'
wait 2
tap "Location 0_0"
wait 0.4
tap "Start mission button"
wait-until-active "Start panel" 3
wait 2
tap "Surrender button"
wait 0.1
tap "Return to map button"
wait-until-active "Location 0_0" 5
SCRIPT
}

# Two battles given up, back to the map each time.
{
    give_up_one_battle
    give_up_one_battle
    cat <<'SCRIPT'
wait-until-active "Advertisement panel" 3
tap "Close advertisement button"
wait 0.2
# Closed: the panel is gone, and the map takes presses again.
tap "Location 0_0"
wait 0.4
expect-active "Start mission button"
SCRIPT
} >"$work/returns.txt"

if run_game agreed 0 --set-pref AGREED_START_POLICY=1 --script "$work/returns.txt"; then
    contains agreed "ADS inited "
    contains agreed "ADS ReturnedFromGame = True"
    contains agreed "ADS Don't display Interstitial"
    contains agreed "ADS ShowInterstialGameOverSurvival"
    contains agreed "ADS hasCachedNetworkA = True"
    lacks agreed "PR - "
fi

# Without consent the map never starts the integration.
cat >"$work/refused.txt" <<'SCRIPT'
wait 3
expect-active "Start policy toggle"
SCRIPT
if run_game refused 0 --script "$work/refused.txt"; then
    lacks refused "ADS "
fi

finish
