#!/usr/bin/env bash
# The headless runner on the Smoke scene: taps count, expectations set the exit code, bad
# scripts stop before the first frame, and preferences persist in the data folder.
# Usage: smoke.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# run NAME EXPECTED_CODE ARGS...: a run on the Smoke scene unless it names its own.
run() {
    local name=$1 expected=$2
    shift 2
    local scene=(--scene Smoke)
    for arg in "$@"; do [[ $arg == --scene* ]] && scene=(); done
    run_game "$name" "$expected" "${scene[@]}" "$@"
}

# Two taps on the button count to 2.
cat >"$work/taps.txt" <<'SCRIPT'
# The counter starts at zero and counts each tap.
wait 0.5
expect "Counter text" "^Taps: 0$"
tap Count button
tap Canvas/Count button     # the same button through its canvas
wait 0.1
print Counter text
expect "Counter text" "Taps: 2"
expect-active Canvas/Count button
quit
SCRIPT
if run taps 0 --script "$work/taps.txt"; then
    contains taps "Smoke scene started"
    contains taps "Counter text = Taps: 2"
fi

# A script whose last step takes frames ends the run once those frames have run, and every
# input step leaves the game running.
cat >"$work/inputs.txt" <<'SCRIPT'
tap 1 1                          # off every widget: no count
drag 640 300 640 300 0.2         # a press and release on the button counts
expect "Counter text" "Taps: 1"
expect "Canvas/Count button/Text" "^Count$"
key space
hold escape 0.5
SCRIPT
run inputs 0 --script "$work/inputs.txt" || true

# A failing expectation exits 3 with the texts side by side.
cat >"$work/expect.txt" <<'SCRIPT'
tap Count button
expect "Counter text" "Taps: 5"
SCRIPT
if run expect 3 --script "$work/expect.txt"; then
    contains expect 'expect failed: Counter text: "Taps: 1" does not match /Taps: 5/'
fi

# An unknown step exits 2 before any frame runs: the scene is not even loaded.
printf 'wait 1\njump 3\n' >"$work/unknown.txt"
if run unknown 2 --script "$work/unknown.txt"; then
    contains unknown "unknown.txt:2: unknown step \"jump\""
    if grep -qF "Smoke scene started" "$work/unknown.log"; then
        fail "unknown: the scene ran despite the bad script"
    else
        pass
    fi
fi

# An object the scene does not have exits 2 with the script line.
printf 'wait 0.1\ntap No such button\n' >"$work/missing.txt"
if run missing 2 --script "$work/missing.txt"; then
    contains missing 'missing.txt:2: no object "No such button"'
fi

# Bad options and an unknown scene exit 2.
if run badopt 2 --dt fast; then contains badopt "--dt needs"; fi
if run badscene 2 --scene Nowhere --seconds 1; then contains badscene 'Unknown scene "Nowhere"'; fi

# --seconds alone ends the run; a script cut short by it is not a pass.
run seconds 0 --seconds 0.5 || true
printf 'wait 5\nexpect "Counter text" "Taps: 0"\n' >"$work/cut.txt"
if run cut 3 --seconds 1 --script "$work/cut.txt"; then
    contains cut "The run reached --seconds with the script still at line 1"
fi

# --set-pref values are stored in DIR/prefs.sqlite and are still there in the next run.
shared="$work/shared-data"
code=0
timeout 120 "$exe" --headless --data-dir "$shared" --set-pref SMOKE_PREF=5 --set-pref OTHER=-2 --seconds 0.1 \
    >"$work/pref1.log" 2>&1 || code=$?
[[ $code -eq 0 ]] && pass || fail "pref run 1: exit code $code"
code=0
timeout 120 "$exe" --headless --data-dir "$shared" --set-pref OTHER=7 --seconds 0.1 >"$work/pref2.log" 2>&1 \
    || code=$?
[[ $code -eq 0 ]] && pass || fail "pref run 2: exit code $code"
if [[ -f "$shared/prefs.sqlite" ]]; then
    pass
    for pair in "SMOKE_PREF 5" "OTHER 7"; do
        read -r key value <<<"$pair"
        stored=$(sqlite3 "$shared/prefs.sqlite" "SELECT value FROM prefs WHERE key = '$key'" 2>&1 || true)
        if [[ "$stored" == "$value" ]]; then
            pass
        else
            fail "prefs.sqlite: $key is \"$stored\", expected $value"
        fi
    done
else
    fail "no prefs.sqlite in the data folder"
fi

finish
