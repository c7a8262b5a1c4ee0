#!/usr/bin/env python3
"""Draws the demo game's dictionary pictures (PNG, standard library only).

The dictionary screen is laid out for 1280 x 720 (the engine stretches it over
the demo's 800 x 600): its base, the bar and knob, the previous, next, close,
up and down buttons, one picture per word (entries 10, 23 and 24), and the two
quick buttons that open it (slot 11 after a known word, 12 after a new one;
the same book for both).
The pictures are committed; run this again only to change them:
    python3 games/demo/make_dictionary_pictures.py games/demo/pictures
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import box, canvas, ellipse, over, union  # noqa: E402
from make_window_pictures import BUTTON, ring, rounded  # noqa: E402
from png_writer import write_png  # noqa: E402


def paint(img, inside, colour, area=None, soft=1.5):
    """shape() of make_pictures, limited to the area (x1, y1, x2, y2) for big pictures."""
    h, w = len(img), len(img[0])
    x1, y1, x2, y2 = area or (0, 0, w, h)
    for y in range(max(0, int(y1)), min(h, int(y2) + 1)):
        row = img[y]
        for x in range(max(0, int(x1)), min(w, int(x2) + 1)):
            d = inside(x + 0.5, y + 0.5)
            if d <= -soft:
                continue
            cover = 1.0 if d >= soft else (d + soft) / (2 * soft)
            row[x] = over(row[x], (colour[0], colour[1], colour[2], int(colour[3] * cover)))


def base():
    w, h = 1280, 720
    img = [[(int(40 + 20 * y / h), int(32 + 14 * y / h), int(52 + 30 * y / h), 255) for _ in range(w)]
           for y in range(h)]
    # The picture's frame and the text's paper.
    paint(img, rounded(166, 30, 666, 650, 14), (230, 210, 170, 255), (160, 24, 672, 656))
    paint(img, rounded(174, 38, 658, 642, 8), (30, 24, 40, 255), (170, 34, 662, 646))
    paint(img, rounded(668, 62, 1072, 660, 14), (70, 58, 90, 235), (662, 56, 1078, 666))
    paint(img, ring(rounded(672, 66, 1068, 656, 10), rounded(669, 63, 1071, 659, 13)), (220, 200, 150, 255),
          (662, 56, 1078, 666))
    return w, h, img


def bar():
    img = canvas(12, 510)
    paint(img, rounded(2, 0, 10, 510, 4), (120, 110, 140, 255))
    return 12, 510, img


def knob():
    img = canvas(26, 20)
    paint(img, rounded(0, 0, 26, 20, 6), (240, 220, 160, 255))
    return 26, 20, img


def arrow(pointing, lit, w=39, h=64):
    img = canvas(w, h)
    paint(img, rounded(0, 0, w, h, 10), (200, 150, 60, 240) if lit else (60, 70, 120, 220))
    cx, cy = w / 2, h / 2
    if pointing == "left":
        inside = lambda x, y: min(x - 11, 28 - x, (x - 11) * 1.1 - abs(y - cy))
    elif pointing == "right":
        inside = lambda x, y: min(x - 11, 28 - x, (28 - x) * 1.1 - abs(y - cy))
    elif pointing == "up":
        inside = lambda x, y: min(y - 7, 19 - y, (y - 7) * 1.1 - abs(x - cx))
    else:
        inside = lambda x, y: min(y - 7, 19 - y, (19 - y) * 1.1 - abs(x - cx))
    paint(img, inside, (250, 245, 230, 255))
    return w, h, img


def close_button(lit):
    w, h = 77, 60
    img = canvas(w, h)
    paint(img, rounded(0, 0, w, h, 12), (200, 150, 60, 240) if lit else (60, 70, 120, 220))
    s = 1 / math.sqrt(2)
    cross = union(lambda x, y: 3 - abs((x - 38.5) * s - (y - 30) * s) if abs(x - 38.5) < 14 and abs(y - 30) < 14 else -9,
                  lambda x, y: 3 - abs((x - 38.5) * s + (y - 30) * s) if abs(x - 38.5) < 14 and abs(y - 30) < 14 else -9)
    paint(img, cross, (250, 245, 230, 255))
    return w, h, img


def sunset():
    w, h = 480, 600
    img = [[(int(250 - 60 * y / h), int(120 + 40 * y / h), int(60 + 80 * y / h), 255) for _ in range(w)] for y in range(h)]
    paint(img, ellipse(240, 420, 90, 90), (255, 220, 120, 255), (140, 320, 340, 520))
    paint(img, box(0, 430, 480, 600), (60, 40, 70, 255), (0, 420, 480, 600))
    return w, h, img


def red_star():
    w, h = 480, 600
    img = [[(int(10 + 20 * y / h), int(14 + 20 * y / h), int(40 + 40 * y / h), 255) for _ in range(w)] for y in range(h)]
    for sx, sy, r in ((60, 80, 2), (400, 120, 3), (120, 450, 2), (330, 520, 2), (420, 380, 2), (80, 300, 3)):
        paint(img, ellipse(sx, sy, r, r), (240, 240, 255, 255), (sx - 6, sy - 6, sx + 6, sy + 6))
    paint(img, ellipse(240, 280, 40, 40), (255, 90, 60, 120), (190, 230, 290, 330), soft=12)
    paint(img, ellipse(240, 280, 16, 16), (255, 120, 80, 255), (220, 260, 260, 300))
    return w, h, img


def tower():
    w, h = 480, 600
    img = [[(int(20 + 30 * y / h), int(24 + 30 * y / h), int(60 + 50 * y / h), 255) for _ in range(w)] for y in range(h)]
    paint(img, lambda x, y: min(y - 140, 560 - y, 40 + (y - 140) * 0.08 - abs(x - 240)), (70, 60, 80, 255),
          (150, 130, 330, 570))
    paint(img, lambda x, y: min(y - 70, 40 - abs(x - 240) - (140 - y) * 0.0, (y - 70) * 0.6 - abs(x - 240)),
          (90, 70, 90, 255), (190, 60, 290, 150))
    paint(img, ellipse(240, 50, 7, 7), (250, 250, 220, 255), (230, 40, 250, 60))
    for wy in (220, 320, 420):
        paint(img, box(232, wy, 248, wy + 24), (250, 210, 120, 255), (228, wy - 4, 252, wy + 28))
    return w, h, img


def book_button(state):
    img = canvas(BUTTON, BUTTON)
    ground = {"A": (40, 50, 90, 210), "B": (80, 100, 170, 235), "C": (200, 150, 60, 240)}[state]
    paint(img, rounded(0, 0, BUTTON, BUTTON, 8), ground)
    paint(img, ring(rounded(2, 2, BUTTON - 2, BUTTON - 2, 6), rounded(1, 1, BUTTON - 1, BUTTON - 1, 7)),
          (220, 210, 170, 255))
    # An open book: two pages sloping down to the spine, with lines of text.
    left = lambda x, y: min(x - 7, 17.5 - x, y - (9 + (x - 7) * 0.12), (27 + (x - 7) * 0.12) - y)
    right = lambda x, y: min(x - 18.5, 29 - x, y - (9 + (29 - x) * 0.12), (27 + (29 - x) * 0.12) - y)
    paint(img, union(left, right), (250, 245, 230, 255))
    for row in (14, 18, 22):
        paint(img, union(box(9.5, row + 0.6, 15.5, row + 1.6), box(20.5, row + 0.6, 26.5, row + 1.6)), ground)
    return BUTTON, BUTTON, img


def main(out):
    pictures = {
        "SYS_MP_BASE": base(),
        "SYS_MP_BAR": bar(),
        "SYS_MP_CUR": knob(),
        "SYS_MP_EXIT1": close_button(False),
        "SYS_MP_EXIT2": close_button(True),
        "MONDIC023": sunset(),
        "MONDIC010": red_star(),
        "MONDIC024": tower(),
    }
    for name, pointing in (("BACK", "left"), ("NEXT", "right")):
        pictures[f"SYS_MP_{name}1"] = arrow(pointing, False)
        pictures[f"SYS_MP_{name}2"] = arrow(pointing, True)
    for name, pointing in (("UP", "up"), ("DOWN", "down")):
        pictures[f"SYS_MP_{name}1"] = arrow(pointing, False, 26, 26)
        pictures[f"SYS_MP_{name}2"] = arrow(pointing, True, 26, 26)
    # One book for both slots: which of them shows depends on whether the last
    # word was already known, which the shared save data decides, and the demo
    # should look the same on every run.
    for state in "ABC":
        pictures[f"SYS_QB11{state}"] = pictures[f"SYS_QB12{state}"] = book_button(state)
    for name, (w, h, img) in pictures.items():
        write_png(f"{out}/{name}.png", img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
