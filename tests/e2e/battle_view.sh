#!/usr/bin/env bash
# The battle view through the real scenes, headless: the first battle opens on the player's
# castle, a few quick swipes pan to the enemy castle and back (the tutorial's first step), a
# soldier trained next stands by the castle at least 64 pixels tall on a 720-pixel screen (and
# as tall for its height on a 1080-pixel one), and a drag released in mid-lane glides on.
# Sizes and positions come from the print-position step.
# Usage: battle_view.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# position NAME PATH FIELD: a field of the last "PATH = x y z | left bottom width height" line
# of the run (1 x, 2 y, 3 z, 4 left, 5 bottom, 6 width, 7 height); empty when there is none.
position() {
    grep -F -- "$2 = " "$work/$1.log" | tail -n 1 | sed 's/.* = //; s/|//' | awk -v f="$3" '{print $f}'
}
# at_least / at_most NAME WHAT VALUE LIMIT: VALUE >= LIMIT, VALUE <= LIMIT.
compare() {
    local op=$1 words=$2
    shift 2
    if [[ -n "$3" ]] && awk -v v="$3" -v l="$4" "BEGIN { exit !(v $op l) }"; then
        pass
    else
        fail "$1: $2 is \"$3\", expected $words $4"
        show "$1"
    fi
}
at_least() { compare '>=' 'at least' "$@"; }
at_most() { compare '<=' 'at most' "$@"; }
plus() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }

opening='wait 0.5
tap "Location 0_0"
wait 0.4
tap "Start mission button"
wait-until-active "Start panel" 3
wait 1.7'

cat >"$work/soldier.txt" <<SCRIPT
$opening
print-position "Main Camera"
print-position "Camera min x"
expect-active "Arrow swipe right"
$(flicks 4 1150 250)
expect-active "Arrow swipe left"
$(flicks 4 250 1150)
wait-until-active "Arrow gold miner" 2
tap "Character buttons/0"
tap "Character buttons/0"
wait-until-active "Arrow soldier" 2
tap "Character buttons/1"
# The soldier comes out at the gate and walks to the defence line in front of the castle.
wait 20
print-position "Main Camera"
print-position "Characters/UnarmedKnight"
quit
SCRIPT

for size in 1280x720 2400x1080; do
    name="soldier$size"
    run_game "$name" 0 --set-pref AGREED_START_POLICY=1 --size "$size" --script "$work/soldier.txt" || continue
    height=${size#*x}
    minX=$(position "$name" "Camera min x" 1)
    soldierX=$(position "$name" "Characters/UnarmedKnight" 1)
    # The view opened on the player's castle and came back to it.
    opening_x=$(grep -F "Main Camera = " "$work/$name.log" | head -n 1 | awk '{print $4}')
    at_least "$name" "the opening camera x" "$opening_x" "$minX"
    at_most "$name" "the opening camera x" "$opening_x" "$minX"
    at_most "$name" "the camera x back home" "$(position "$name" "Main Camera" 1)" "$(plus "$minX" 10)"
    # The soldier stands by the castle, on the screen, at least 64 px tall per 720 px of height.
    at_most "$name" "the soldier's x" "$soldierX" "$(plus "$minX" 40)"
    at_least "$name" "the soldier's left edge" "$(position "$name" "Characters/UnarmedKnight" 4)" 0
    at_least "$name" "the soldier's height in pixels" "$(position "$name" "Characters/UnarmedKnight" 7)" \
        "$(awk -v h="$height" 'BEGIN { print 64 * h / 720 }')"
done

# A flick and a drag carry the view into mid-lane, clear of the 100 units at either bound where
# a drag leaves no glide; released there it glides on: the camera's x still grows after the
# finger has lifted.
cat >"$work/glide.txt" <<SCRIPT
$opening
$(flicks 1 1150 250)
print-position "Camera max x"
print-position "Main Camera"
drag 1000 400 400 400 0.4
print-position "Main Camera"
wait 0.5
print-position "Main Camera"
quit
SCRIPT
if run_game glide 0 --set-pref AGREED_START_POLICY=1 --script "$work/glide.txt"; then
    mapfile -t xs < <(grep -F "Main Camera = " "$work/glide.log" | awk '{print $4}')
    maxX=$(position glide "Camera max x" 1)
    if [[ ${#xs[@]} -eq 3 ]] && awk -v a="${xs[0]}" -v b="${xs[1]}" -v c="${xs[2]}" -v hi="$maxX" \
        'BEGIN { exit !(b > a && b < hi - 100 && c > b + 5) }'; then
        pass
    else
        fail "glide: camera x before the drag, at the release and 0.5 s later: ${xs[*]}"
        show glide
    fi
fi

finish
