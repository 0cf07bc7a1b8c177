#!/usr/bin/env bash
# A designer's content folder through the headless runner: an edited copy of the tables
# (--content-dir or STONEFRONT_CONTENT_DIR) changes the battle without a rebuild, and a folder
# that is missing, lacks a table or holds a bad value stops the start with one line and exit 1.
# Usage: content_dir.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
src=$2
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# copy_tables DIR: a fresh copy of the shipped tables in DIR.
copy_tables() {
    rm -rf "$1"
    mkdir -p "$1"
    cp "$src"/game/content/data/*.json "$1"/
}

# The gold miner's price as a designer set it: its button shows it.
copy_tables "$work/edited"
python3 - "$work/edited/units.json" <<'PY'
import json, sys
path = sys.argv[1]
table = json.load(open(path))
next(u for u in table["units"] if u["kind"] == "GoldMiner")["troopCosts"] = 77
json.dump(table, open(path, "w"))
PY
printf 'wait 1.5\nexpect "Character buttons/0/Price" "^77$"\n' >"$work/price.txt"
if run_game edited 0 --scene Game --content-dir "$work/edited" --script "$work/price.txt"; then
    contains edited "Content tables read from $work/edited"
fi
code=0
STONEFRONT_CONTENT_DIR="$work/edited" timeout 120 "$exe" --headless --seed 1 --data-dir "$work/data-env" \
    --scene Game --script "$work/price.txt" >"$work/env.log" 2>&1 || code=$?
[[ $code -eq 0 ]] && pass || { fail "STONEFRONT_CONTENT_DIR: exit code $code"; show env; }

# bad NAME EXPECTED_LINE: the start ends with exit 1 and that one line, before any scene.
bad() {
    if run_game "$1" 1 --scene Game --seconds 5 "${@:3}"; then
        contains "$1" "$2"
        lacks "$1" "Random seed"
    fi
}
bad absent "Content folder does not exist: $work/absent" --content-dir "$work/absent"

copy_tables "$work/lacking"
rm "$work/lacking/opponents.json"
bad lacking "Content folder has no readable opponents.json: $work/lacking/opponents.json" --content-dir "$work/lacking"

copy_tables "$work/wrong"
sed -i 's/"goldCollector": true/"goldCollector": "yes"/' "$work/wrong/units.json"
bad wrong "Content table invalid: $work/wrong/units.json: GoldMiner.goldCollector must be true or false" \
    --content-dir "$work/wrong"

# The simulator reads the same folders and refuses the same bad one.
sim=$(dirname "$exe")/../tools/battlesim
if [[ -x $sim ]]; then
    code=0
    "$sim" --location 0_0 --runs 1 --limit 30 --quiet --content-dir "$work/edited" >"$work/sim.log" 2>&1 || code=$?
    [[ $code -eq 0 ]] && pass || { fail "battlesim with the edited folder: exit code $code"; show sim; }
    code=0
    "$sim" --location 0_0 --runs 1 --quiet --content-dir "$work/wrong" >"$work/simbad.log" 2>&1 || code=$?
    [[ $code -eq 1 ]] && pass || fail "battlesim with the bad folder: exit code $code"
    contains simbad "battlesim: Content table invalid: $work/wrong/units.json: GoldMiner.goldCollector"
fi

finish
