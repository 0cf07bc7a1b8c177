#!/usr/bin/env bash
# What a player hears in a battle, measured: a recorded battle replayed in the window under a
# virtual display, its sound written to a file by SDL's disk audio driver. Over 45 s after the
# first second, at most 10 % of the 100 ms windows may lie below -60 dBFS (never dead silent)
# and no sample may reach full scale (never clipped). The replay must end on the digest it
# recorded, the same as headless: sound changes nothing of the battle.
# Usage: sound_levels.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
sim=$(dirname "$exe")/../tools/battlesim
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
passes=0
pass() { passes=$((passes + 1)); }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! "$exe" --help | grep -qF "Window front end: built"; then
    echo "the window front end is not built: nothing to check"
    echo "0 passed, 0 failed"
    exit 0
fi
for needed in Xvfb python3; do
    if ! command -v "$needed" >/dev/null; then
        echo "FAIL: $needed is missing (scripts/install-deps installs it)"
        echo "0 passed, 1 failed"
        exit 1
    fi
done

# A battle that fights for the whole recording: the rush policy on the second location, cut
# at 100 s of game time (more than the 46 s heard: the window plays a replay faster than real
# time), so the replay ends by itself with its recorded digest.
"$sim" --location 0_1 --runs 1 --seed 5 --policy rush --limit 100 --quiet --record "$work/run.replay" \
    --csv "$work/record.csv" >/dev/null 2>&1 || { fail "recording the battle failed"; }
recorded=$(cut -d, -f13 "$work/record.csv" | tail -n 1)

headless=$("$exe" --headless --replay "$work/run.replay" 2>/dev/null | grep '^Replay end:' || true)

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
    fail "Xvfb did not start"
    echo "$passes passed, $failures failed"
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

code=0
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/battle.raw" \
    "$exe" --replay "$work/run.replay" >"$work/window.log" 2>&1 || code=$?
windowed=$(grep '^Replay end:' "$work/window.log" || true)
echo "headless: $headless"
echo "window with sound: $windowed"
if [[ $code -eq 0 ]] && grep -q "^Replay matches the recording$" "$work/window.log" &&
    [[ -n "$headless" && "$windowed" == "$headless" ]] && [[ "$windowed" == *"digest $recorded" ]]; then
    pass
else
    fail "window replay with sound: exit code $code, '$windowed', headless '$headless', recorded $recorded"
    tail -n 5 "$work/window.log"
fi
if grep -q "the mix reached full scale before the master limiter" "$work/window.log"; then
    fail "the mix saturated before the limiter"
else
    pass
fi

# levels FILE: the share of silent windows and the clipped samples of 16-bit stereo 44.1 kHz.
report=$(python3 - "$work/battle.raw" <<'PY'
import array, math, sys
rate, channels, skip, seconds = 44100, 2, 1.0, 45.0
samples = array.array('h')
with open(sys.argv[1], 'rb') as f:
    samples.frombytes(f.read())
if sys.byteorder == 'big':
    samples.byteswap()
first = int(skip * rate) * channels
window = int(0.1 * rate) * channels
count = int(seconds / 0.1)
body = samples[first:first + window * count]
windows = len(body) // window
silent = 0
for w in range(windows):
    chunk = body[w * window:(w + 1) * window]
    rms = math.sqrt(sum(s * s for s in chunk) / len(chunk))
    if rms <= 0 or 20 * math.log10(rms / 32768) < -60:
        silent += 1
clipped = sum(1 for s in body if s >= 32767 or s <= -32768)
peak = max((abs(s) for s in body), default=0)
peak_db = 20 * math.log10(peak / 32768) if peak else float('-inf')
print(f"{windows} {silent} {clipped} {peak_db:.1f}")
PY
)
read -r windows silent clipped peak <<<"$report"
share=$(( windows > 0 ? silent * 100 / windows : 100 ))
echo "sound: $windows windows of 100 ms, $silent below -60 dBFS ($share %), $clipped clipped samples, peak $peak dBFS"
if [[ $windows -ge 440 ]]; then pass; else fail "only $windows windows recorded (45 s is 450)"; fi
if [[ $windows -gt 0 && $((silent * 10)) -le $windows ]]; then pass; else fail "$share % of the windows are silent"; fi
if [[ $clipped -eq 0 ]]; then pass; else fail "$clipped samples clipped at full scale"; fi

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
