#!/usr/bin/env python3
"""Draws the program's icon, a town gate under a festival flag, as PNG files at the given sizes.

Run from this folder: ./draw_icon.py 32 64  (writes icon32.png and icon64.png). Shapes are laid out on
a 64-unit grid and sampled 4x4 per pixel, so every size is drawn from the same picture.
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


if __name__ == "__main__":
    for arg in sys.argv[1:] or ["32", "64"]:
        with open("icon%s.png" % arg, "wb") as f:
            f.write(png(int(arg)))
