#!/usr/bin/env python3
"""Draws the program's icon, a town gate under a festival flag, as PNG files at the given sizes.

Run from this folder: ./draw_icon.py 32 48 64 svg  (writes icon32.png, icon48.png, icon64.png and the
scalable icon.svg). Shapes are laid out on a 64-unit grid and sampled 4x4 per pixel, so every size is
drawn from the same picture; the SVG draws the same shapes as vectors.
"""
import struct
import sys
import zlib

SKY = (38, 92, 160)
STONE = (226, 190, 128)
STONE_DARK = (176, 136, 82)
ARCH = (30, 40, 64)
POLE = (70, 60, 50)
FLAG = (214, 40, 48)
STAR = (252, 214, 64)


def inside_round_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The colour of the picture at (x, y) on the 64-unit grid, or None outside the icon."""
    if not inside_round_rect(x, y, 1, 1, 63, 63, 10):
        return None
    # The flag waves from the pole on top of the gate.
    if 31 <= x < 33 and 6 <= y < 26:
        return POLE
    wave = 1.5 * ((x - 33) / 14.0) ** 2
    if 33 <= x < 47 and 7 + wave <= y < 16 + wave:
        if (x - 40) ** 2 + (y - 11.5 - wave) ** 2 <= 5:
            return STAR
        return FLAG
    # Two towers with battlements and the wall between them.
    for left in (8, 42):
        if left <= x < left + 14 and 22 <= y < 58:
            return STONE_DARK if x < left + 2 else STONE
        if left <= x < left + 14 and 17 <= y < 22 and int((x - left) // 3.5) % 2 == 0:
            return STONE
    if 22 <= x < 42 and 26 <= y < 58:
        # The arch: a half disc on top of a rectangle.
        if 25 <= x < 39 and ((y >= 40) or (x - 32) ** 2 + (y - 40) ** 2 <= 49):
            return ARCH
        return STONE
    if 22 <= x < 42 and 22 <= y < 26 and int((x - 22) // 4) % 2 == 0:
        return STONE
    if y >= 58:
        return STONE_DARK
    return SKY


def render(size):
    rows = []
    samples = 4
    for py in range(size):
        row = bytearray([0])  # filter type of the row: none
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 64.0 / size
                    y = (py + (sy + 0.5) / samples) * 64.0 / size
                    c = colour_at(x, y)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = samples * samples
            row += bytes((r // a, g // a, b // a, 255 * a // n) if a else (0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(render(size), 9)) +
            chunk(b"IEND", b""))


def svg():
    """The shapes of colour_at as an SVG picture, painted from the lowest priority up."""
    def hex_(c):
        return "#%02x%02x%02x" % c

    def rect(x, y, w, h, c):
        return '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x, y, w, h, hex_(c))

    shapes = [rect(0, 0, 64, 64, SKY), rect(0, 58, 64, 6, STONE_DARK), rect(22, 26, 20, 32, STONE)]
    shapes += [rect(x, 22, 4, 4, STONE) for x in (22, 30, 38)]
    shapes += [rect(25, 40, 14, 18, ARCH), '<circle cx="32" cy="40" r="7" fill="%s"/>' % hex_(ARCH)]
    for left in (8, 42):
        shapes += [rect(left, 22, 14, 36, STONE), rect(left, 22, 2, 36, STONE_DARK)]
        shapes += [rect(left + x, 17, 3.5, 5, STONE) for x in (0, 7)]
    # The flag's edges follow y = top + 1.5 t^2 over its width: a quadratic curve with a level start.
    shapes.append('<path d="M33 7 Q40 7 47 8.5 L47 17.5 Q40 16 33 16 Z" fill="%s"/>' % hex_(FLAG))
    shapes.append('<circle cx="40" cy="11.875" r="2.236" fill="%s"/>' % hex_(STAR))
    shapes.append(rect(31, 6, 2, 20, POLE))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            '  <clipPath id="icon"><rect x="1" y="1" width="62" height="62" rx="10"/></clipPath>\n'
            '  <g clip-path="url(#icon)">\n    ' + "\n    ".join(shapes) + '\n  </g>\n</svg>\n')


if __name__ == "__main__":
    for arg in sys.argv[1:] or ["32", "48", "64", "svg"]:
        if arg == "svg":
            with open("icon.svg", "w") as f:
                f.write(svg())
            continue
        with open("icon%s.png" % arg, "wb") as f:
            f.write(png(int(arg)))
