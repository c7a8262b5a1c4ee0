#!/usr/bin/env python3
"""Draws the demo game's manga-symbol frames and the credit roll's two skies
(PNG, standard library only).

The symbols are defined in scripts/_manpu.S: a sweat drop in three frames
(it swells, then slides down) and a sparkle in two. The skies
are the roll's backgrounds in ending.S: a dusk sky and a starry night that
cross-fade under the credits.
The pictures are committed; run this again only to change them:
    python3 games/demo/make_manga_pictures.py games/demo/pictures
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import canvas, ellipse, shape, union  # noqa: E402
from png_writer import write_png  # noqa: E402

SCREEN_W, SCREEN_H = 800, 600
WATER = (120, 190, 255, 235)
SHINE = (250, 252, 255, 240)


def drop(scale):
    """A sweat drop: a round bottom under a point, with a highlight."""
    img = canvas(28, 40)
    r = 9 * scale
    cx, cy = 14, 38 - r - 1

    def tip(x, y):   # a cone from the circle up to the point
        t = (cy - y) / (cy - 3) if cy > 3 else 0
        return min(y - 3, r * (1 - t) - abs(x - cx)) if y <= cy else -10
    shape(img, union(ellipse(cx, cy, r, r), tip), WATER)
    shape(img, ellipse(cx - r / 3, cy - r / 4, r / 4, r / 3), SHINE)
    return img


def sparkle(size):
    """A four-pointed star."""
    img = canvas(32, 32)
    c = 16

    def star(x, y):
        dx, dy = abs(x - c), abs(y - c)
        return size - (dx * dy) ** 0.5 * 2.2 - max(dx, dy) * 0.55
    shape(img, star, (255, 244, 170, 255))
    shape(img, ellipse(c, c, 2.5, 2.5), (255, 255, 255, 255))
    return img


def sky(top, bottom, stars):
    """A vertical gradient, with stars scattered over the upper part."""
    img = [[tuple(int(top[i] + (bottom[i] - top[i]) * y / (SCREEN_H - 1)) for i in range(3)) + (255,)] * SCREEN_W
           for y in range(SCREEN_H)]
    rng = random.Random(7)
    for _ in range(stars):
        x, y = rng.randrange(SCREEN_W), rng.randrange(SCREEN_H * 2 // 3)
        img[y] = list(img[y])
        img[y][x] = (255, 255, 235, 255)
    return img


def main(out):
    pictures = {
        "MANPU_ASE1": drop(0.8),
        "MANPU_ASE2": drop(1.0),
        "MANPU_ASE3": drop(0.9),
        "MANPU_KIRA1": sparkle(9),
        "MANPU_KIRA2": sparkle(14),
        "ROLL_SKY1": sky((70, 60, 130), (250, 160, 110), 0),
        "ROLL_SKY2": sky((6, 10, 40), (40, 50, 110), 220),
    }
    for name, img in pictures.items():
        write_png(f"{out}/{name}.png", img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
