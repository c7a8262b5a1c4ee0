#!/usr/bin/env python3
"""Draws the demo game's backlog-screen pictures (PNG, standard library only).

The screen's geometry is in _CONFIG.txt (backlog_geometry) and the exit
button's place in scripts/_system.S (BLOG_EXIT); these pictures fit them:
a panel over the whole screen, a scroll track with its thumb and buttons at
x 730, voice-replay buttons at x 24, a separator line and an exit button.
The pictures are committed; run this again only to change them:
    python3 games/demo/make_backlog_pictures.py games/demo/pictures
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import box, canvas, ellipse, shape, union  # noqa: E402
from make_window_pictures import icon, ring, rounded  # noqa: E402
from png_writer import write_png  # noqa: E402

SCREEN_W, SCREEN_H = 800, 600
GOLD = (200, 190, 150, 230)
BUTTON = 28


def base():
    """The panel: the scene shows through a dark veil, with a framed text area."""
    img = [[(12, 16, 32, 215)] * SCREEN_W for _ in range(SCREEN_H)]
    for y in range(40, 560):
        row = img[y]
        for x in (46, 47, 713, 714):
            row[x] = GOLD
    for x in range(46, 715):
        for y in (40, 41, 558, 559):
            img[y][x] = GOLD
    return img


def track():
    img = canvas(BUTTON, 500)
    shape(img, rounded(4, 0, BUTTON - 4, 500, 8), (60, 70, 110, 200))
    return img


def thumb():
    img = canvas(24, 40)
    shape(img, rounded(2, 0, 22, 40, 7), (200, 190, 150, 240))
    return img


def arrow_button(up, hovered):
    img = canvas(BUTTON, BUTTON)
    ground = (80, 100, 170, 235) if hovered else (40, 50, 90, 210)
    shape(img, rounded(0, 0, BUTTON, BUTTON, 7), ground)
    c = BUTTON / 2
    if up:   # apex at the top
        shape(img, lambda x, y: min(19 - y, (y - 9) * 0.8 - abs(x - c) + 1), (250, 245, 230, 255))
    else:
        shape(img, lambda x, y: min(y - 9, (19 - y) * 0.8 - abs(x - c) + 1), (250, 245, 230, 255))
    return img


def voice_button(hovered):
    img = canvas(BUTTON, BUTTON)
    ground = (200, 150, 60, 240) if hovered else (40, 50, 90, 210)
    shape(img, rounded(0, 0, BUTTON, BUTTON, 7), ground)
    scale = BUTTON / 36
    pictogram = icon("voice", None)
    shape(img, lambda x, y: pictogram(x / scale, y / scale) * scale, (250, 245, 230, 255))
    return img


def exit_button(hovered):
    w, h = 72, 30
    img = canvas(w, h)
    ground = (200, 150, 60, 240) if hovered else (40, 50, 90, 220)
    shape(img, rounded(0, 0, w, h, 9), ground)
    shape(img, ring(rounded(2, 2, w - 2, h - 2, 7), rounded(1, 1, w - 1, h - 1, 8)), GOLD)
    # A return arrow: a bar with a hook and an arrowhead pointing left.
    shape(img, union(box(26, 13, 50, 17), box(46, 8, 50, 17), box(30, 8, 50, 12)),
          (250, 245, 230, 255))
    shape(img, lambda x, y: min(x - 20, 8 - abs(y - 15) - (x - 20) * 0.9), (250, 245, 230, 255))
    return img


def separator():
    img = canvas(640, 3)
    for x in range(640):
        fade = min(1.0, x / 60, (639 - x) / 60)
        a = int(GOLD[3] * fade)
        img[1][x] = (GOLD[0], GOLD[1], GOLD[2], a)
        img[0][x] = img[2][x] = (GOLD[0], GOLD[1], GOLD[2], a // 3)
    return img


def main(out):
    pictures = {
        "SYS_BL_BASE": base(),
        "SYS_BL_BAR": track(),
        "SYS_BL_CUR": thumb(),
        "SYS_BL_UP1": arrow_button(True, False),
        "SYS_BL_UP2": arrow_button(True, True),
        "SYS_BL_DOWN1": arrow_button(False, False),
        "SYS_BL_DOWN2": arrow_button(False, True),
        "SYS_BL_VR1": voice_button(False),
        "SYS_BL_VR2": voice_button(True),
        "SYS_BL_END1": exit_button(False),
        "SYS_BL_END2": exit_button(True),
        "SYS_BL_LINE": separator(),
    }
    for name, img in pictures.items():
        write_png(f"{out}/{name}.png", img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
