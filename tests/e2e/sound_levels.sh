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
source "$(dirname "$0")/lib/e2e.bash"
if ! command -v python3 >/dev/null; then
    fail "python3 is missing (scripts/install-deps installs it)"
    finish
    exit
fi
if ! window_display 1280x720; then finish; exit; fi

# A battle that fights for the whole recording: the rush policy on the first location of the
# second zone, where the opponent holds out, cut at 100 s of game time. The window plays the
# replay at its frame rate (60 a second, twice the recording's 30), so 3,000 frames are about
# 50 s of sound, more than the 46 s heard. A battle decided sooner would leave the recording
# short for a reason that has nothing to do with sound, so that is checked first.
"$sim" --location 1_0 --runs 1 --seed 5 --policy rush --limit 100 --quiet --record "$work/run.replay" \
    --csv "$work/record.csv" >/dev/null 2>&1 || { fail "recording the battle failed"; }
recorded=$(cut -d, -f13 "$work/record.csv" | tail -n 1)
recordedFrames=$(cut -d, -f12 "$work/record.csv" | tail -n 1)
if [[ "${recordedFrames:-0}" =~ ^[0-9]+$ ]] && ((recordedFrames >= 2880)); then
    pass
else
    fail "the recorded battle lasts ${recordedFrames:-no} frames: under 2,880 (48 s in the window)"
fi

headless=$("$exe" --headless --replay "$work/run.replay" 2>/dev/null | grep '^Replay end:' || true)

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

finish
