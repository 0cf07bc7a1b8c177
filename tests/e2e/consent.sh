#!/usr/bin/env bash
# The privacy consent through the headless runner: a fresh install shows the start dialog on
# the map with the advertising objects off; ticking the check box and accepting switches them
# on; the next start on the same saved game shows no dialog and runs them at once.
# Usage: consent.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run NAME ARGS...: runs the game on the shared saved game; output kept in $work/NAME.log.
run() {
    local name=$1
    shift
    local code=0
    timeout 200 "$exe" --headless --seed 1 --data-dir "$work/data" "$@" >"$work/$name.log" 2>&1 || code=$?
    if [[ $code -ne 0 ]]; then
        fail "$name: exit code $code"
        sed 's/^/    /' "$work/$name.log"
        return 1
    fi
}

contains() {
    grep -qF -- "$2" "$work/$1.log" || { fail "$1: no line with \"$2\""; sed 's/^/    /' "$work/$1.log"; }
}

lacks() {
    if grep -qF -- "$2" "$work/$1.log"; then fail "$1: unexpected line with \"$2\""; fi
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
