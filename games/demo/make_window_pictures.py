#!/usr/bin/env python3
"""Draws the demo game's message-window pictures (PNG, standard library only).

The window, the name plate, the click-wait icon, the quick buttons and two
faces for the window. The pictures are committed; run this again only to
change them:
    python3 games/demo/make_window_pictures.py games/demo/pictures
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import box, canvas, ellipse, shape, union  # noqa: E402
from png_writer import write_png  # noqa: E402

WINDOW_W, WINDOW_H = 760, 170
BUTTON = 36


def rounded(x1, y1, x2, y2, r):
    """Signed distance inside a rounded rectangle."""
    def inside(x, y):
        qx = max(x1 + r - x, 0, x - (x2 - r))
        qy = max(y1 + r - y, 0, y - (y2 - r))
        if qx > 0 and qy > 0:
            return r - math.hypot(qx, qy)
        return min(x - x1, x2 - x, y - y1, y2 - y)
    return inside


def ring(inner, outer):
    return lambda x, y: min(outer(x, y), -inner(x, y))


def window():
    img = canvas(WINDOW_W, WINDOW_H)
    shape(img, rounded(0, 0, WINDOW_W, WINDOW_H, 18), (20, 26, 48, 200))
    shape(img, ring(rounded(4, 4, WINDOW_W - 4, WINDOW_H - 4, 14), rounded(2, 2, WINDOW_W - 2, WINDOW_H - 2, 16)),
          (200, 190, 150, 230))
    return WINDOW_W, WINDOW_H, img


def name_plate():
    w, h = 190, 38
    img = canvas(w, h)
    shape(img, rounded(0, 0, w, h, 12), (90, 40, 60, 230))
    shape(img, ring(rounded(3, 3, w - 3, h - 3, 9), rounded(1, 1, w - 1, h - 1, 11)), (230, 200, 150, 255))
    return w, h, img


def click_icon(frames=4, side=24):
    img = canvas(side * frames, side)
    for f in range(frames):
        dy = [0, 2, 4, 2][f % 4]
        x0 = f * side
        shape(img, lambda x, y, x0=x0, dy=dy: min(y - (5 + dy), 12 - abs(x - (x0 + 12)) - (y - (5 + dy)) * 0.6),
              (250, 230, 160, 255), 0.5)   # a crisp edge: a soft flat top looks like a grey bar
    return side * frames, side, img


def icon(kind, colour):
    """The pictogram of a quick button, centred in the square."""
    c = BUTTON / 2
    if kind == "skip":
        return union(lambda x, y: min(x - 9, 10 - abs(y - c) - (x - 9) * 0.9),
                     lambda x, y: min(x - 18, 10 - abs(y - c) - (x - 18) * 0.9))
    if kind == "hide":
        return box(9, c - 2, BUTTON - 9, c + 2)
    if kind == "log":
        return union(box(9, 10, 27, 13), box(9, 16.5, 27, 19.5), box(9, 23, 21, 26))
    if kind == "auto":
        return union(ring(ellipse(c, c, 6, 6), ellipse(c, c, 10, 10)), lambda x, y: min(x - 15, 5 - abs(y - c) - (x - 15)))
    if kind == "save":
        return union(box(c - 2, 8, c + 2, 20), lambda x, y: min(y - 16, 8 - abs(x - c) - (y - 16)), box(9, 25, 27, 28))
    if kind == "load":
        return union(box(c - 2, 14, c + 2, 26), lambda x, y: min(20 - y, 8 - abs(x - c) - (20 - y)), box(9, 8, 27, 11))
    if kind == "voice":
        return union(box(9, 14, 15, 22), lambda x, y: min(x - 13, 24 - x, 10 - abs(y - c) + (x - 24) * 0.5),
                     ring(ellipse(22, c, 7, 9), ellipse(22, c, 9, 11)))
    return ellipse(c, c, 8, 8)


def button(kind, state):
    img = canvas(BUTTON, BUTTON)
    ground = {"A": (40, 50, 90, 210), "B": (80, 100, 170, 235), "C": (200, 150, 60, 240)}[state]
    shape(img, rounded(0, 0, BUTTON, BUTTON, 8), ground)
    shape(img, ring(rounded(2, 2, BUTTON - 2, BUTTON - 2, 6), rounded(1, 1, BUTTON - 1, BUTTON - 1, 7)),
          (220, 210, 170, 255))
    shape(img, icon(kind, None), (250, 245, 230, 255))
    return BUTTON, BUTTON, img


def window_face(hair, eyes_closed=False):
    w, h = 120, 140
    img = canvas(w, h)
    shape(img, ellipse(60, 70, 46, 52), hair)
    shape(img, ellipse(60, 80, 38, 44), (250, 222, 196, 255))
    shape(img, box(22, 40, 98, 58), hair)
    for ex in (44, 76):
        if eyes_closed:
            shape(img, box(ex - 7, 82, ex + 7, 85), (60, 40, 40, 255))
        else:
            shape(img, ellipse(ex, 82, 5, 7), (60, 40, 40, 255))
    shape(img, ellipse(60, 106, 8, 3), (200, 80, 90, 255))
    return w, h, img


def main(out):
    pictures = {
        "SYS_TW": window(),
        "SYS_NP": name_plate(),
        "SYS_CLICKW": click_icon(),
        "FACE_MINA": window_face((150, 90, 50, 255)),
        "FACE_YU": window_face((40, 40, 60, 255), eyes_closed=True),
    }
    # Buttons by slot: 1 skip, 2 hide, 3 backlog, 4 auto, 7 save screen, 8 load screen, 10 voice again.
    for slot, kind in ((1, "skip"), (2, "hide"), (3, "log"), (4, "auto"), (7, "save"), (8, "load"), (10, "voice")):
        for state in "ABC":
            pictures[f"SYS_QB{slot:02d}{state}"] = button(kind, state)
    for name, (w, h, img) in pictures.items():
        write_png(f"{out}/{name}.png", img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
