#!/usr/bin/env bash
# The outro: "Outro0" shows the won endless war and its progress stars, fades to black and
# hands over to "Outro1", which fades too and returns to "Map".
# Usage: outro.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/outro.txt" <<'SCRIPT'
wait 0.2
expect "Outro title" "^The endless war is won$"
expect-inactive Fade
# The row of ten star slots (42 endless victories light them all).
expect-active "Progress stars/Star 9"
wait 2.5
expect-active Fade
expect "Outro title" "^The endless war is won$"
wait 4.5
expect "Outro title" "^Thank you for playing$"
expect-inactive Fade
wait 2.6
expect-active Fade
wait 4.6
quit
SCRIPT

if ! timeout 120 "$exe" --headless --seed 1 --data-dir "$work/data" --set-pref AFTERMISSIONS=42 \
        --scene Outro0 --script "$work/outro.txt" >"$work/log" 2>&1; then
    echo "FAIL: the outro did not play through"
    sed 's/^/    /' "$work/log"
    exit 1
fi
# The map announces its zone's stars as it opens.
if ! grep -qF "starsCollected = " "$work/log"; then
    echo "FAIL: the outro did not return to the map"
    sed 's/^/    /' "$work/log"
    exit 1
fi
echo "outro: ok"
