#!/usr/bin/env python3
"""Draws the web page's icons from the game's own art: a tower of three tiles in the tile colours of content/materials
(a side, its darker side and the lighter top, as the game lights them) on the page's dark colour. Writes, into FOLDER:
icon-512.png and icon-192.png (rounded, for the install prompt and the home screen), icon-maskable-512.png (full
bleed, the tower inside the safe circle), icon-180.png (iOS) and icon-32.png (the favicon).

    scripts/web_icons.py CONTENT_DIR FOLDER
"""
import json
import os
import struct
import sys
import zlib

BACKGROUND = (0x1B, 0x24, 0x30)
TOWER = ["lightblue", "darkpink", "yellow"]  # bottom to top
SIZE = 1024  # drawn once at this size, then averaged down


def colour(content, name):
    with open(os.path.join(content, "materials", name + ".json")) as f:
        text = json.load(f)["color"].lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def shade(c, k):
    return tuple(min(255, int(v * k)) for v in c)


def fill(pixels, polygon, rgb):
    """Fills a convex polygon (points in pixels) row by row."""
    ys = [p[1] for p in polygon]
    for y in range(max(0, int(min(ys))), min(SIZE, int(max(ys)) + 1)):
        cy = y + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
            if (y0 <= cy < y1) or (y1 <= cy < y0):
                xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
        if len(xs) < 2:
            continue
        row = y * SIZE
        for x in range(max(0, int(min(xs) + 0.5)), min(SIZE, int(max(xs) + 0.5))):
            pixels[row + x] = rgb


def rounded_mask(x, y, radius):
    """Inside a square of SIZE with corners rounded by `radius`."""
    cx = min(max(x, radius), SIZE - radius)
    cy = min(max(y, radius), SIZE - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def draw(content, scale, rounded):
    pixels = [BACKGROUND] * (SIZE * SIZE)
    # An isometric cube of edge `e`: its top face's centre at (cx, top + e/2 * sin 30°).
    e = 200 * scale
    dx, dy = e * 0.866, e * 0.5
    cx = SIZE / 2
    height = 3 * e + 2 * dy
    base = SIZE / 2 + height / 2  # the tower centred
    for i, name in enumerate(TOWER):
        side, top = colour(content, "tile_%s_1" % name), colour(content, "tile_%s_top" % name)
        bottom = base - i * e  # the lowest point of this cube's front edge
        front_top = bottom - e
        fill(pixels, [(cx - dx, front_top - dy), (cx, front_top), (cx, bottom), (cx - dx, bottom - dy)], side)
        fill(pixels, [(cx, front_top), (cx + dx, front_top - dy), (cx + dx, bottom - dy), (cx, bottom)],
             shade(side, 0.72))
        fill(pixels, [(cx, front_top), (cx - dx, front_top - dy), (cx, front_top - 2 * dy), (cx + dx, front_top - dy)],
             top)
    if rounded:
        radius = SIZE * 0.2
        pixels = [p if rounded_mask(i % SIZE + 0.5, i // SIZE + 0.5, radius) else None for i, p in enumerate(pixels)]
    return pixels


def png(path, pixels, size):
    """Averages the SIZE x SIZE drawing down to `size` (None is transparent) and writes an RGBA PNG."""
    step = SIZE / size
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0, 0]
            y0, y1, x0, x1 = int(y * step), int((y + 1) * step), int(x * step), int((x + 1) * step)
            stride = max(1, (y1 - y0) // 4)  # a 4 x 4 sample of the box is plenty
            n = 0
            for sy in range(y0, y1, stride):
                for sx in range(x0, x1, stride):
                    p = pixels[sy * SIZE + sx]
                    n += 1
                    if p is not None:
                        acc[0] += p[0]
                        acc[1] += p[1]
                        acc[2] += p[2]
                        acc[3] += 1
            a = acc[3]
            row += bytes([acc[0] // a, acc[1] // a, acc[2] // a, 255 * a // n] if a else [0, 0, 0, 0])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    content, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    icon = draw(content, 1.0, rounded=True)
    for size in (512, 192, 180, 32):
        png(os.path.join(folder, "icon-%d.png" % size), icon, size)
    # Maskable: launchers cut it to any shape inside the middle 80 %, so the tower is smaller and the colour bleeds.
    png(os.path.join(folder, "icon-maskable-512.png"), draw(content, 0.72, rounded=False), 512)


if __name__ == "__main__":
    main()
