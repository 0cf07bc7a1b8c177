#!/usr/bin/env bash
# The window front end under a virtual X display: the Smoke scene drawn and saved by the
# screenshot setting, the statistics line, the battle scene drawn, the README's battle picture
# taken 20 s in, and the renderer tests on a real OpenGL ES 3.0 context.
# Usage: window_screenshot.sh <path-to-stonefront> <source-dir>
set -euo pipefail

exe=$1
source "$(dirname "$0")/lib/e2e.bash"
if ! window_display 1280x720; then finish; exit; fi

# pixels PNG X,Y...: prints "R G B" of each pixel of an 8-bit RGB or RGBA PNG, one a line.
pixels() {
    python3 - "$@" <<'PY'
import struct, sys, zlib
path, points = sys.argv[1], [tuple(map(int, p.split(','))) for p in sys.argv[2:]]
data = open(path, 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, idat = 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
bpp = {2: 3, 6: 4}[colour]
raw = zlib.decompress(idat)
stride = width * bpp
rows, prev = [], bytes(stride)
wanted = max(y for x, y in points)
for r in range(wanted + 1):
    f = raw[r * (stride + 1)]
    line = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
    if f == 2:
        line = bytearray((a + b) & 255 for a, b in zip(line, prev))
    elif f != 0:
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
    rows.append(line)
    prev = line
for x, y in points:
    print(*rows[y][x * bpp:x * bpp + 3])
PY
}

# near PNG X Y R G B: the pixel is within 12 of the colour on every channel.
near() {
    local got
    got=$(pixels "$1" "$2,$3")
    read -r r g b <<<"$got"
    if (( (r - $4) * (r - $4) <= 144 && (g - $5) * (g - $5) <= 144 && (b - $6) * (b - $6) <= 144 )); then
        pass
    else
        fail "$1 at ($2, $3) is ($got), expected about ($4 $5 $6)"
    fi
}

# row PNG Y X0 STEP X1: the pixels of a row segment, one a line.
row() {
    local points=()
    for x in $(seq "$3" "$4" "$5"); do points+=("$x,$2"); done
    pixels "$1" "${points[@]}"
}

# The Smoke scene: background, the light button face and its dark label, the white counter text.
code=0
STONEFRONT_SCREENSHOT_AT=1 STONEFRONT_SCREENSHOT_FILE="$work/smoke.png" STONEFRONT_STATS=1 \
    timeout 120 "$exe" --scene Smoke --seconds 2 --seed 1 --data-dir "$work/data" >"$work/smoke.log" 2>&1 || code=$?
if [[ $code -ne 0 ]]; then
    fail "smoke run: exit code $code"
    sed 's/^/    /' "$work/smoke.log"
elif [[ ! -s "$work/smoke.png" ]]; then
    fail "no screenshot was saved"
    sed 's/^/    /' "$work/smoke.log"
else
    pass
    grep -qF "Screenshot saved to $work/smoke.png" "$work/smoke.log" && pass || fail "no screenshot log line"
    grep -qE "^fps [0-9]+ draw calls [0-9]+ triangles [0-9]+ draw ms [0-9.]+$" "$work/smoke.log" && pass || fail "no statistics line"
    near "$work/smoke.png" 5 5 38 51 76          # the camera's background colour
    near "$work/smoke.png" 500 400 229 232 237   # the button's face (the theme's button colour)
    # Somewhere in the label "Count" and the counter "Taps: 0" the glyphs show.
    label=$(row "$work/smoke.png" 432 600 2 680 | grep -cE "^[1-4]?[0-9] [1-4]?[0-9] [1-4]?[0-9]$" || true)
    (( label > 0 )) && pass || fail "the button label is not drawn"
    counter=$(row "$work/smoke.png" 250 570 2 710 | grep -c "^2[45][0-9] 2[45][0-9] 2[45][0-9]$" || true)
    (( counter > 0 )) && pass || fail "the counter text is not drawn"
fi

# Real clicks through the X server (where xdotool is installed): two clicks on the button
# change the counter, and F12 saves a screenshot into the data folder.
if command -v xdotool >/dev/null && [[ -s "${work}/smoke.png" ]]; then
    STONEFRONT_SCREENSHOT_AT=2.5 STONEFRONT_SCREENSHOT_FILE="$work/clicked.png" \
        timeout 120 "$exe" --scene Smoke --seconds 3.5 --seed 1 --data-dir "$work/clicks" >"$work/clicks.log" 2>&1 &
    game=$!
    window=""
    for _ in $(seq 1 50); do
        window=$(xdotool search --name '^Stonefront$' 2>/dev/null | head -n1 || true)
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    sleep 0.5
    if [[ -n "$window" ]]; then
        xdotool mousemove --window "$window" 640 432 click 1
        sleep 0.2
        xdotool click 1
        sleep 0.2
        xdotool key --window "$window" F12
    fi
    code=0
    wait "$game" || code=$?
    if [[ $code -eq 0 && -s "$work/clicked.png" ]]; then
        before=$(row "$work/smoke.png" 250 560 1 720)
        after=$(row "$work/clicked.png" 250 560 1 720)
        [[ "$before" != "$after" ]] && pass || fail "two clicks did not change the counter"
        ls "$work/clicks"/screenshot-*.png >/dev/null 2>&1 && pass || fail "F12 saved no screenshot"
    else
        fail "click run: exit code $code"
        sed 's/^/    /' "$work/clicks.log"
    fi
elif ! command -v xdotool >/dev/null; then
    echo "xdotool is not installed: the real-click checks are skipped"
fi

# The battle scene draws its world and interface (when the game has it).
if "$exe" --headless --scene Game --seconds 0 --data-dir "$work/data" >/dev/null 2>&1; then
    code=0
    STONEFRONT_SCREENSHOT_AT=1 STONEFRONT_SCREENSHOT_FILE="$work/game.png" \
        timeout 120 "$exe" --scene Game --seconds 2 --seed 1 --data-dir "$work/data" >"$work/game.log" 2>&1 || code=$?
    if [[ $code -eq 0 && -s "$work/game.png" ]]; then
        pass
        points=()
        for y in 100 300 500 650; do for x in 100 400 700 1000; do points+=("$x,$y"); done; done
        colours=$(pixels "$work/game.png" "${points[@]}" | sort -u | wc -l)
        (( colours >= 4 )) && pass || fail "the battle scene looks empty ($colours colours)"
    else
        fail "battle run: exit code $code"
        sed 's/^/    /' "$work/game.log"
    fi
fi

# png_size PNG: prints "WIDTH HEIGHT" of a well-formed PNG (signature, IHDR first, IEND last);
# fails on anything else.
png_size() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
pos, kinds, size = 8, [], None
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32(kind + body) & 0xffffffff == crc, 'bad chunk checksum'
    if kind == b'IHDR':
        size = struct.unpack('>II', body[:8])
    kinds.append(kind)
    pos += 12 + length
assert kinds[0] == b'IHDR' and kinds[-1] == b'IEND' and b'IDAT' in kinds, 'bad chunk order'
print(*size)
PY
}

# The picture of the README: a battle 20 s in, after a few units were trained and the defence
# ordered, taken with --screenshot-at at the README's size.
if "$exe" --headless --scene Game --seconds 0 --data-dir "$work/data" >/dev/null 2>&1; then
    cat >"$work/train.txt" <<'SCRIPT'
wait 1.2
tap "Character buttons/0"
tap "Character buttons/1"
tap "Character buttons/1"
tap "Character buttons/4"
tap "Character buttons/1"
tap "Character buttons/0"
tap "Character buttons/2"
wait 1
tap "Defense button"
SCRIPT
    code=0
    timeout 240 "$exe" --scene Game --size 960x540 --seconds 21 --seed 1 --data-dir "$work/battle20" \
        --script "$work/train.txt" --screenshot-at 20 "$work/battle20.png" >"$work/battle20.log" 2>&1 || code=$?
    if [[ $code -eq 0 && -s "$work/battle20.png" ]]; then
        size=$(png_size "$work/battle20.png" 2>&1 || true)
        [[ "$size" == "960 540" ]] && pass || fail "the 20 s battle picture: $size, expected 960 540"
    else
        fail "20 s battle picture: exit code $code"
        sed 's/^/    /' "$work/battle20.log"
    fi
fi

# The renderers on the display: batching, lighting, fog, sky and fills; the unit portraits.
tests="$(dirname "$exe")/window/window_tests"
if [[ -x "$tests" ]]; then
    if "$tests" --gtest_filter='RendererTest.*:UnitPortraitsTest.*' --gtest_brief=1 >"$work/renderer.log" 2>&1 &&
        ! grep -q "SKIPPED" "$work/renderer.log"; then
        pass
    else
        fail "renderer tests"
        sed 's/^/    /' "$work/renderer.log"
    fi
fi

finish
