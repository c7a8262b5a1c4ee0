#!/usr/bin/env python3
"""Draws the demo's title picture (TITLE), standard library only.

A night sky from deep blue to violet with a crescent moon and scattered
stars, and a darker band across the middle where the title text stands
(the text itself is typed by the engine in the full-screen text mode, so
the picture carries no letters).

The picture is committed; run this again only to change it:
    python3 games/demo/make_title_picture.py games/demo/pictures
"""
import math
import random
import sys
from png_writer import write_png

WIDTH, HEIGHT = 800, 600




def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def title():
    top, bottom = (10, 14, 48), (70, 40, 96)
    rows = [[mix(top, bottom, y / (HEIGHT - 1))] * WIDTH for y in range(HEIGHT)]
    rows = [list(r) for r in rows]
    # Stars: a fixed seed keeps the picture the same on every run.
    rng = random.Random(7)
    for _ in range(220):
        x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT)
        b = rng.randrange(150, 256)
        rows[y][x] = (b, b, min(255, b + 20))
    # The crescent: a bright disc with a second disc of sky taken out of it.
    cx, cy, r = 640, 130, 56
    for y in range(cy - r - 2, cy + r + 3):
        for x in range(cx - r - 2, cx + r + 3):
            d = math.hypot(x - cx, y - cy)
            cut = math.hypot(x - cx - 24, y - cy + 12)
            if d < r and cut > r - 4:
                edge = min(1.0, r - d, cut - (r - 4))
                rows[y][x] = mix(rows[y][x], (250, 240, 200), max(0.0, edge))
    # The band for the title text, with soft top and bottom edges.
    for y in range(200, 400):
        t = min(1.0, (y - 200) / 24, (399 - y) / 24) * 0.55
        rows[y] = [mix(p, (0, 0, 0), t) for p in rows[y]]
    return rows


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    write_png(out + "/TITLE.png", title())
