#!/usr/bin/env bash
# The saved game through the real game: a second copy of the game on the same data folder
# plays from the stored stars but writes nothing, and a store the file system will not let the
# game write (an immutable file, where the file system has them) is loaded, the map shows its
# stars and one line says progress will not be saved.
# Usage: store_safety.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

cat >"$work/stars.txt" <<'SCRIPT'
wait 0.5
expect "Collected stars text" "^2/7$"
quit
SCRIPT
sed 's|2/7|1/7|' "$work/stars.txt" >"$work/one-star.txt"   # the second copy's own view
earned=(--set-pref AGREED_START_POLICY=1 --set-pref 0_0COMPLETE=1 --set-pref 0_1COMPLETE=1)

# Two copies on one folder: the first holds the store open while the second plays.
run_game setup 0 --data-dir "$work/shared" "${earned[@]}" --script "$work/stars.txt"
"$exe" --headless --seed 1 --data-dir "$work/shared" --seconds 100000 >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 50); do
    grep -q "Random seed" "$work/first.log" 2>/dev/null && break
    sleep 0.1
done
sleep 0.5   # past the store's opening
run_game second 0 --data-dir "$work/shared" --set-pref 0_0COMPLETE=0 --script "$work/one-star.txt" || true
kill "$first"   # this script's own background run, by its id
wait "$first" 2>/dev/null || true
contains second "is in use by another copy of the game; this one runs from its values in memory and saves nothing"
# The second copy's write (the first star cleared) never reached the store.
run_game after 0 --data-dir "$work/shared" --script "$work/stars.txt"
lacks after "in use by another copy"

# An immutable store: loaded read-only.
run_game ro-setup 0 --data-dir "$work/ro" "${earned[@]}" --script "$work/stars.txt"
if chattr +i "$work/ro/prefs.sqlite" 2>/dev/null; then
    run_game read-only 0 --data-dir "$work/ro" --script "$work/stars.txt" || true
    chattr -i "$work/ro/prefs.sqlite"
    contains read-only "its values are loaded, but progress will not be saved"
else
    echo "store_safety: this file system has no immutable files; the read-only store is covered by the unit tests"
fi

finish
