#!/usr/bin/env python3
"""Draws the charts of a battlesim HTML report (--report FILE.html) into one PNG.

The report's charts are inline SVG made of a few element kinds only (rect, line and text,
text possibly rotated); this draws exactly those with the standard library, so no image
tool is needed:  python3 tools/battlesim/report_png.py balance.html docs/balance.png
"""
import math
import re
import struct
import sys
import zlib

SCALE = 2  # output pixels per SVG unit

# A 5x7 pixel font for the characters the charts use ('#' is ink).
FONT = {
    ' ': ['.....'] * 7,
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
    '%': ['##...', '##..#', '...#.', '..#..', '.#...', '#..##', '...##'],
    '(': ['...#.', '..#..', '.#...', '.#...', '.#...', '..#..', '...#.'],
    ')': ['.#...', '..#..', '...#.', '...#.', '...#.', '..#..', '.#...'],
    '_': ['.....', '.....', '.....', '.....', '.....', '.....', '#####'],
    '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
    '-': ['.....', '.....', '.....', '.###.', '.....', '.....', '.....'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '#.#.#', '.#.#.'],
    'a': ['.....', '.....', '.###.', '....#', '.####', '#...#', '.####'],
    'b': ['#....', '#....', '####.', '#...#', '#...#', '#...#', '####.'],
    'c': ['.....', '.....', '.###.', '#....', '#....', '#...#', '.###.'],
    'd': ['....#', '....#', '.####', '#...#', '#...#', '#...#', '.####'],
    'e': ['.....', '.....', '.###.', '#...#', '#####', '#....', '.###.'],
    'f': ['..##.', '.#..#', '.#...', '###..', '.#...', '.#...', '.#...'],
    'g': ['.....', '.####', '#...#', '#...#', '.####', '....#', '.###.'],
    'h': ['#....', '#....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'i': ['..#..', '.....', '.##..', '..#..', '..#..', '..#..', '.###.'],
    'k': ['#....', '#....', '#..#.', '#.#..', '##...', '#.#..', '#..#.'],
    'l': ['.##..', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'm': ['.....', '.....', '##.#.', '#.#.#', '#.#.#', '#...#', '#...#'],
    'n': ['.....', '.....', '#.##.', '##..#', '#...#', '#...#', '#...#'],
    'o': ['.....', '.....', '.###.', '#...#', '#...#', '#...#', '.###.'],
    'p': ['.....', '.....', '####.', '#...#', '####.', '#....', '#....'],
    'r': ['.....', '.....', '#.##.', '##..#', '#....', '#....', '#....'],
    's': ['.....', '.....', '.####', '#....', '.###.', '....#', '####.'],
    't': ['.#...', '.#...', '###..', '.#...', '.#...', '.#..#', '..##.'],
    'u': ['.....', '.....', '#...#', '#...#', '#...#', '#..##', '.##.#'],
    'v': ['.....', '.....', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
    'w': ['.....', '.....', '#...#', '#...#', '#.#.#', '#.#.#', '.#.#.'],
    'x': ['.....', '.....', '#...#', '.#.#.', '..#..', '.#.#.', '#...#'],
    'y': ['.....', '.....', '#...#', '#...#', '.####', '....#', '.###.'],
    'z': ['.....', '.....', '#####', '...#.', '..#..', '.#...', '#####'],
}
UNKNOWN = ['#####', '#...#', '#...#', '#...#', '#...#', '#...#', '#####']


def colour(text, default=(0, 0, 0)):
    if not text or text == 'none':
        return None if text == 'none' else default
    text = text.strip()
    if text.startswith('#'):
        h = text[1:]
        if len(h) == 3:
            h = ''.join(c * 2 for c in h)
        return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))
    return default


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(b'\xff' * (width * height * 3))

    def dot(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 3
            self.pixels[i:i + 3] = bytes(rgb)

    def rect(self, x, y, w, h, rgb):
        for py in range(round(y), round(y + h)):
            for px in range(round(x), round(x + w)):
                self.dot(px, py, rgb)

    def line(self, x1, y1, x2, y2, rgb, width):
        steps = int(max(abs(x2 - x1), abs(y2 - y1))) + 1
        half = max(0.5, width / 2.0)
        for s in range(steps + 1):
            t = s / steps
            cx, cy = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            for py in range(math.floor(cy - half + 0.5), math.floor(cy + half + 0.5)):
                for px in range(math.floor(cx - half + 0.5), math.floor(cx + half + 0.5)):
                    self.dot(px, py, rgb)

    def png(self):
        rows = b''.join(b'\x00' + bytes(self.pixels[y * self.width * 3:(y + 1) * self.width * 3])
                        for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def draw_text(canvas, text, x, y, size, bold, anchor, angle, rgb):
    """Text with its baseline at (x, y) in output pixels, turned by angle degrees about it."""
    cell = max(1, round(size * SCALE / 9.0))     # font pixel size in output pixels
    advance = 6 * cell
    width = len(text) * advance - cell
    start = {'end': -width, 'middle': -width / 2.0}.get(anchor, 0.0)
    ink = set()
    for n, ch in enumerate(text):
        glyph = FONT.get(ch, FONT.get(ch.lower(), UNKNOWN))
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == '#':
                    ink.add((n * 6 + col, row))
                    if bold:
                        ink.add((n * 6 + col + 1, row))
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    # Each output pixel near the text asks which font pixel it falls on (no holes when turned).
    reach = width + 8 * cell
    for oy in range(int(y - reach), int(y + reach) + 1):
        for ox in range(int(x - reach), int(x + reach) + 1):
            dx, dy = ox + 0.5 - x, oy + 0.5 - y
            u = dx * ca + dy * sa - start      # along the text
            v = -dx * sa + dy * ca + 7 * cell  # down from the top of the letters
            if u < 0 or v < 0:
                continue
            if (int(u // cell), int(v // cell)) in ink:
                canvas.dot(ox, oy, rgb)


def attributes(tag):
    return dict(re.findall(r'([\w-]+)="([^"]*)"', tag))


def draw_svg(canvas, svg, top):
    for m in re.finditer(r'<(rect|line|text)\b([^>]*)>(?:([^<]*)</text>)?', svg):
        kind, attrs, content = m.group(1), attributes(m.group(2)), m.group(3)
        f = lambda k, d=0.0: float(attrs.get(k, d))
        if kind == 'rect':
            canvas.rect(f('x') * SCALE, top + f('y') * SCALE, f('width') * SCALE,
                        f('height') * SCALE, colour(attrs.get('fill'), (0, 0, 0)))
        elif kind == 'line':
            rgb = colour(attrs.get('stroke'), (0, 0, 0))
            if rgb:
                canvas.line(f('x1') * SCALE, top + f('y1') * SCALE, f('x2') * SCALE,
                            top + f('y2') * SCALE, rgb, f('stroke-width', 1.0) * SCALE)
        else:
            angle = 0.0
            turn = re.search(r'rotate\(\s*([-\d.]+)', attrs.get('transform', ''))
            if turn:
                angle = float(turn.group(1))  # about the text's own anchor in these charts
            text = (content or '').replace('&amp;', '&').replace('&lt;', '<').replace('&gt;', '>')
            draw_text(canvas, text, f('x') * SCALE, top + f('y') * SCALE, f('font-size', 12.0),
                      attrs.get('font-weight') == 'bold', attrs.get('text-anchor', 'start'), angle,
                      colour(attrs.get('fill'), (34, 34, 34)))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: report_png.py REPORT.html OUT.png\n')
        return 2
    try:
        html = open(argv[1], encoding='utf-8').read()
    except OSError as e:
        sys.stderr.write('report_png: cannot read %s: %s\n' % (argv[1], e.strerror))
        return 2
    svgs = re.findall(r'<svg\b[^>]*>.*?</svg>', html, re.S)
    if not svgs:
        sys.stderr.write('report_png: no chart in %s\n' % argv[1])
        return 2
    sizes = [attributes(re.match(r'<svg\b[^>]*>', s).group(0)) for s in svgs]
    width = max(int(float(a.get('width', 100)) * SCALE) for a in sizes)
    height = sum(int(float(a.get('height', 100)) * SCALE) for a in sizes)
    canvas = Canvas(width, height)
    top = 0
    for svg, a in zip(svgs, sizes):
        draw_svg(canvas, svg, top)
        top += int(float(a.get('height', 100)) * SCALE)
    try:
        with open(argv[2], 'wb') as out:
            out.write(canvas.png())
    except OSError as e:
        sys.stderr.write('report_png: cannot write %s: %s\n' % (argv[2], e.strerror))
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
