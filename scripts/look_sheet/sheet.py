"""Contact sheet of battle screenshots, with the Python standard library only.

  sheet.py OUT.png TITLE ROWS.json

ROWS.json lists rows: {"label": "...", "shots": [[caption, path], ...]}. Every shot is scaled
down to a common width, captions and labels are drawn in a small built-in bitmap font, and
the sheet is written as an 8-bit RGB PNG. A shot that is missing or unreadable is one line on
standard error and a grey box on the sheet.
"""
import json
import struct
import sys
import zlib

THUMB_WIDTH = 480
FONT_SCALE = 2
MARGIN = 12
# 5 x 7 glyphs, one string of 7 rows of 5 bits each ('#' is ink).
GLYPHS = {
    'A': ".###.#...##...#######...##...##...#", 'B': "####.#...#####.#...##...##...#####.",
    'C': ".###.#...##....#....#....#...#.###.", 'D': "####.#...##...##...##...##...#####.",
    'E': "######....####.#....#....#....#####", 'F': "######....####.#....#....#....#....",
    'G': ".###.#...##....#.####...##...#.####", 'H': "#...##...#######...##...##...##...#",
    'I': ".###...#....#....#....#....#...###.", 'J': "..###" "...#." "...#." "...#." "...#." "#..#." ".##..",
    'K': "#...##..#.###..#.#..#..#.#...##...#", 'L': "#....#....#....#....#....#....#####",
    'M': "#...###.###.#.##...##...##...##...#", 'N': "#...###..##.#.##..###...##...##...#",
    'O': ".###.#...##...##...##...##...#.###.", 'P': "####.#...##...#####.#....#....#....",
    'Q': ".###.#...##...##...##.#.##..#..##.#", 'R': "####.#...##...#####.#.#..#..#.#...#",
    'S': ".####.....#.....###.....#.....####.", 'T': "#####..#....#....#....#....#....#..",
    'U': "#...##...##...##...##...##...#.###.", 'V': "#...##...##...##...##...#.#.#...#..",
    'W': "#...##...##...##.#.##.#.##.#..#.#..", 'X': "#...##...#.#.#...#...#.#.#...##...#",
    'Y': "#...##...#.#.#...#....#....#....#..", 'Z': "#####....#...#...#...#...#....#####",
    '0': ".###.#...##..###.#.###..##...#.###.", '1': "..#...##....#....#....#....#...###.",
    '2': ".###.#...#....#...#...#...#...#####", '3': "#####" "...#." "..#.." "...#." "....#" "#...#" ".###.",
    '4': "...#...##..#.#.#..#.#####...#....#.", '5': "######....####.....#....##...#.###.",
    '6': "..##..#...#....####.#...##...#.###.", '7': "#####....#...#...#...#....#....#...",
    '8': ".###.#...##...#.###.#...##...#.###.", '9': ".###.#...##...#.####....#...#..##..",
    ' ': "." * 35, '.': "." * 30 + "..#..", ',': "." * 25 + "..#...#...",
    ':': "....." "..#.." "....." "....." "....." "..#.." ".....", '-': "." * 15 + "#####" + "." * 15,
    '(': "...#...#...#....#....#.....#.....#.", ')': ".#.....#.....#....#....#...#...#...",
    '/': "....#...#....#...#...#....#...#....", 'x': "." * 10 + "#...#.#.#...#...#.#.#...#",
    '%': "##...##..#...#...#...#...#..##...##", '=': "." * 10 + "#####.....#####" + "." * 10,
    '?': ".###.#...#....#...#...#.........#..",
    '_': "." * 30 + "#####", "'": "..#....#...#....." + "." * 18,
}

assert all(len(g) == 35 for g in GLYPHS.values()), [k for k, g in GLYPHS.items() if len(g) != 35]


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, width, height, channels = 8, [], 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                raise ValueError('only 8-bit RGB or RGBA, not interlaced')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def thumbnail(path, width):
    """RGB rows `width` wide: each output pixel the mean of the source pixels it covers."""
    try:
        w, h, ch, rows = read_png(path)
    except (OSError, ValueError, zlib.error) as error:
        print(f'look: {path}: {error}', file=sys.stderr)
        return [bytearray([90, 90, 90] * width) for _ in range(width * 9 // 16)]
    step = w / width
    height = max(1, int(h / step))
    out = []
    for ty in range(height):
        y0, y1 = int(ty * step), max(int(ty * step) + 1, int((ty + 1) * step))
        line = bytearray(width * 3)
        for tx in range(width):
            x0, x1 = int(tx * step), max(int(tx * step) + 1, int((tx + 1) * step))
            r = g = b = n = 0
            for y in range(y0, min(y1, h), 2):
                src = rows[y]
                for x in range(x0, min(x1, w), 2):
                    i = x * ch
                    r += src[i]; g += src[i + 1]; b += src[i + 2]; n += 1
            n = max(n, 1)
            line[tx * 3:tx * 3 + 3] = bytes((r // n, g // n, b // n))
        out.append(line)
    return out


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(colour) * width) for _ in range(height)]

    def paste(self, rows, left, top):
        for y, line in enumerate(rows):
            if 0 <= top + y < self.height:
                self.rows[top + y][left * 3:left * 3 + len(line)] = line

    def text(self, text, left, top, colour=(240, 240, 240)):
        x = left
        for ch in text:
            glyph = GLYPHS.get(ch.upper() if ch != 'x' else ch, GLYPHS['?'])
            for gy in range(7):
                for gx in range(5):
                    if glyph[gy * 5 + gx] == '#':
                        for sy in range(FONT_SCALE):
                            row = self.rows[top + gy * FONT_SCALE + sy]
                            for sx in range(FONT_SCALE):
                                px = x + gx * FONT_SCALE + sx
                                if px < self.width:
                                    row[px * 3:px * 3 + 3] = bytes(colour)
            x += 6 * FONT_SCALE

    def save(self, path):
        raw = b''.join(b'\x00' + bytes(row) for row in self.rows)
        def chunk(kind, body):
            return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
        png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
        open(path, 'wb').write(png)


def main():
    out, title, rows_path = sys.argv[1:4]
    rows = json.load(open(rows_path))
    line = 7 * FONT_SCALE + 6
    columns = max(len(r['shots']) for r in rows)
    thumbs = [[(caption, thumbnail(path, THUMB_WIDTH)) for caption, path in r['shots']] for r in rows]
    row_heights = [max(len(t) for _, t in row) for row in thumbs]
    width = MARGIN + columns * (THUMB_WIDTH + MARGIN)
    height = MARGIN + line + sum(line + h + line + MARGIN for h in row_heights)
    canvas = Canvas(width, height, (24, 26, 32))
    canvas.text(title, MARGIN, MARGIN)
    top = MARGIN + line
    for row, thumbs_of_row, row_height in zip(rows, thumbs, row_heights):
        canvas.text(row['label'], MARGIN, top)
        top += line
        for column, (caption, picture) in enumerate(thumbs_of_row):
            left = MARGIN + column * (THUMB_WIDTH + MARGIN)
            canvas.paste(picture, left, top)
            canvas.text(caption, left, top + row_height + 4, (200, 200, 200))
        top += row_height + line + MARGIN
    canvas.save(out)


if __name__ == '__main__':
    main()
