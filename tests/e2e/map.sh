#!/usr/bin/env bash
# The map through the headless runner: a fresh install shows zone 0 with only its first
# location; a location's mission starts its battle with the right record; the battle goes
# back to the map, which shows the played zone and counts the stars in the saved game; the
# sixth star of zone 0 announces zone 1 once.
# Usage: map.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# run NAME DATA ARGS...: runs the game on the saved game in $work/DATA.
# Every run answers the consent dialog of a fresh install beforehand: consent.sh covers it.
run() {
    local name=$1 data=$2
    shift 2
    run_game "$name" 0 --data-dir "$work/$data" --set-pref AGREED_START_POLICY=1 "$@"
}

# Fresh install: pick the first location, start it, give the battle up and go back.
cat >"$work/first.txt" <<'SCRIPT'
wait 0.3
expect "Zone name text" "^低地区   $"
expect "Collected stars text" "^0/7$"
expect-active "Location 0_0"
expect-inactive "Location 0_1"
expect-inactive "Notification window"
expect-active "Lower info bar"
tap "Location 0_0"
wait 0.4
expect "Mission text" "^摧毁巨石        $"
tap "Start mission button"
wait 2.5
expect-active "Game panel"
tap "Surrender button"
wait 0.1
tap "Return to map button"
wait 0.5
expect "Zone name text" "^低地区   $"
expect "Collected stars text" "^0/7$"
quit
SCRIPT
if run first fresh --script "$work/first.txt"; then
    contains first "MapScreenController OnButtonStartMission"
    contains first "GameModel.LocationInfo.BackgroundIndex = 0"
    contains first "path = EnemyCastles/EnemyCastle0"
fi

# Two stars already won: location 0_2 (background 2, enemy castle 39) is open; after the
# battle the map is back with both stars counted.
cat >"$work/third.txt" <<'SCRIPT'
wait 0.3
expect "Collected stars text" "^2/7$"
expect-active "Location 0_2"
expect-active "Location 0_3"
expect-inactive "Location 0_4"
tap "Location 0_2"
wait 0.4
expect "Mission text" "^清除被感染的掩体      $"
tap "Start mission button"
wait 2.5
tap "Surrender button"
wait 0.1
tap "Return to map button"
wait 0.5
expect "Collected stars text" "^2/7$"
expect-active "Location 0_2"
quit
SCRIPT
if run third stars --set-pref 0_0COMPLETE=1 --set-pref 0_1COMPLETE=1 --script "$work/third.txt"; then
    contains third "GameModel.LocationInfo.BackgroundIndex = 2"
    contains third "path = EnemyCastles/EnemyCastle39"
fi

# The sixth star of zone 0: zone 1 is announced and shown, then browsing wraps to zone 4.
cat >"$work/unlock.txt" <<'SCRIPT'
wait 0.3
expect-active "Notification window"
expect "Notification text" "高地区      !$"
expect "Zone name text" "^高地区     $"
tap "OK button"
expect-inactive "Notification window"
expect-active "Location 1_0"
tap "Previous zone button"
wait 0.5
expect "Zone name text" "^低地区   $"
tap "Previous zone button"
wait 0.5
expect "Zone name text" "^Infinityland$"
expect-inactive "Lower info bar"
expect-active "Zone locked panel"
quit
SCRIPT
unlock=(--set-pref 0_0COMPLETE=1 --set-pref 0_1COMPLETE=1 --set-pref 0_2COMPLETE=1
        --set-pref 0_3COMPLETE=1 --set-pref 0_4COMPLETE=1 --set-pref 0_5COMPLETE=1)
run unlock six "${unlock[@]}" --script "$work/unlock.txt" || true

# The next start on the same saved game: no notice, zone 1 as the last played zone.
cat >"$work/again.txt" <<'SCRIPT'
wait 0.3
expect-inactive "Notification window"
expect "Zone name text" "^高地区     $"
quit
SCRIPT
run again six --script "$work/again.txt" || true

# Zone 4, open once zone 3 holds six stars: its button starts an endless battle with the
# record "4_0", whose scenery and castles are drawn at random.
cat >"$work/endless.txt" <<'SCRIPT'
wait 0.3
expect "Zone name text" "^Infinityland$"
expect-inactive "Zone locked panel"
tap "Infinity button"
wait-until-active "Start panel" 3
wait 0.5
quit
SCRIPT
endless=(--set-pref LAST_PLAYED_ZONE=4)
for i in 0 1 2 3 4 5; do endless+=(--set-pref "3_${i}COMPLETE=1"); done
if run endless endless "${endless[@]}" --script "$work/endless.txt"; then
    contains endless "MapScreenController StartInfinityMission"
    contains endless "GameModel.LocationInfo.BackgroundIndex = 42"  # the record's, as logged
    contains endless "path = EnemyCastles/EnemyCastle"
fi

if [[ $failures -ne 0 ]]; then
    echo "map: $failures failure(s)"
    exit 1
fi
echo "map: ok"
