#!/usr/bin/env python3
"""Draws the pictures of the demo's effects scene (fx.S), standard library only.

RULE_SWIRL: a grey transition mask. A rule transition lets the old screen go
where the mask is dark first and where it is bright last, so this spiral
opens the new scene from the centre outwards while turning.
SCROLL_TOWER: a picture taller than the screen for the SCROLL command.

The pictures are committed; run this again only to change them:
    python3 games/demo/make_fx_pictures.py games/demo/pictures
"""
import math
import sys
from png_writer import write_png

WIDTH, HEIGHT = 800, 600




def swirl():
    cx, cy = WIDTH / 2, HEIGHT / 2
    reach = math.hypot(cx, cy)
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            r = math.hypot(x - cx, y - cy) / reach            # 0 at the centre, 1 in the corners
            turn = (math.atan2(y - cy, x - cx) / (2 * math.pi)) % 1.0
            v = int(255 * min(1.0, 0.75 * r + 0.25 * turn))
            row.append((v, v, v))
        rows.append(row)
    return rows


def tower():
    height = 1400
    rows = []
    for y in range(height):
        t = y / (height - 1)                                  # night sky at the top, dusk at the bottom
        sky = (int(20 + 200 * t), int(30 + 90 * t), int(90 + 40 * t))
        row = []
        for x in range(WIDTH):
            c = sky
            if abs(x - WIDTH // 2) < 60 + y // 40:            # a tower widening towards the ground
                shade = 40 + (x * 7 + y * 3) % 23
                c = (shade, shade, shade + 10)
                if (y // 50) % 3 == 0 and (x // 20) % 2 == 0 and abs(x - WIDTH // 2) < 40 + y // 40:
                    c = (250, 220, 120)                       # lit windows
            elif (x * 73 + y * 151) % 997 == 0 and t < 0.6:
                c = (255, 255, 255)                           # stars
            row.append(c)
        rows.append(row)
    return height, rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    write_png(f"{out}/RULE_SWIRL.png", swirl())
    height, rows = tower()
    write_png(f"{out}/SCROLL_TOWER.png", rows)


if __name__ == "__main__":
    main()
