#!/usr/bin/env bash
# The battle simulator end to end: the same seeds give the same final digests whether the
# runs are played one at a time or three at once, and a recorded run played back through
# `stonefront --replay` reaches the digest it recorded. A bad or tampered replay is refused.
# Usage: battlesim.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
sim=$(dirname "$exe")/../tools/battlesim
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

if [[ ! -x $sim ]]; then
    echo "FAIL: no battlesim next to the game ($sim)"
    exit 1
fi

# Short battles keep the test quick: a run that is not decided by then counts as timed out,
# and its digest is still compared.
common=(--runs 3 --seed 11 --policy balanced --limit 100 --quiet)

# digests FILE: location, run and digest of every run in a CSV report.
digests() { cut -d, -f1,2,13 "$1" | tail -n +2; }

for location in 0_0 endless; do
    "$sim" --location "$location" "${common[@]}" --jobs 1 --csv "$work/one-$location.csv" >"$work/one-$location.log" 2>&1 ||
        { fail "$location: battlesim --jobs 1 failed"; cat "$work/one-$location.log"; continue; }
    "$sim" --location "$location" "${common[@]}" --jobs 3 --csv "$work/three-$location.csv" >"$work/three-$location.log" 2>&1 ||
        { fail "$location: battlesim --jobs 3 failed"; cat "$work/three-$location.log"; continue; }
    if [[ $(digests "$work/one-$location.csv" | wc -l) -eq 3 ]] &&
        diff <(digests "$work/one-$location.csv") <(digests "$work/three-$location.csv") >/dev/null; then
        pass
    else
        fail "$location: digests differ between --jobs 1 and --jobs 3"
        diff <(digests "$work/one-$location.csv") <(digests "$work/three-$location.csv") || true
    fi
    if grep -q ',error,' "$work/one-$location.csv"; then fail "$location: a run failed"; else pass; fi
done

# A recorded run replays to the same end through the game executable.
"$sim" --location 0_1 --runs 1 --seed 5 --policy rush --limit 100 --quiet --record "$work/run.replay" \
    --csv "$work/record.csv" >/dev/null 2>&1 || fail "recording failed"
recorded=$(cut -d, -f13 "$work/record.csv" | tail -n 1)
code=0
"$exe" --headless --replay "$work/run.replay" >"$work/replay.log" 2>&1 || code=$?
if [[ $code -eq 0 ]] && grep -q "^Replay matches the recording$" "$work/replay.log" &&
    grep -q "digest $recorded\$" "$work/replay.log"; then
    pass
else
    fail "replay: exit code $code, recorded digest $recorded"
    tail -n 5 "$work/replay.log"
fi

# A tampered recording is reported as a difference (exit 3), a broken file as bad input (exit 2).
sed 's/^\(end [0-9]* [a-z]*\) .*/\1 0123456789abcdef/' "$work/run.replay" >"$work/tampered.replay"
code=0
"$exe" --headless --replay "$work/tampered.replay" >"$work/tampered.log" 2>&1 || code=$?
if [[ $code -eq 3 ]] && grep -q "^Replay differs from the recording" "$work/tampered.log"; then pass; else
    fail "tampered replay: exit code $code"; fi

printf 'stonefront-replay 1\nlocation 0_1\nseed x\n' >"$work/bad.replay"
code=0
"$exe" --headless --replay "$work/bad.replay" >"$work/bad.log" 2>&1 || code=$?
if [[ $code -eq 2 ]] && [[ $(grep -c "^Replay error: .*bad.replay:3: seed needs" "$work/bad.log") -eq 1 ]]; then pass; else
    fail "bad replay: exit code $code"; cat "$work/bad.log"; fi

finish
