#!/usr/bin/env python3
"""Draws the demo game's character-viewer pictures (PNG, standard library only).

The viewer is viewer 4 of scripts/_view.S: Mina's bodies and faces for the
sprite sets (scripts/_sprset.S; Yu's come from make_pictures.py), the row
arrows and plates, the panel behind them, the hide, back and message-window
buttons and the viewer's own message window.
The pictures are committed; run this again only to change them:
    python3 games/demo/make_charview_pictures.py games/demo/pictures
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import body, canvas, face, shape  # noqa: E402
from make_window_pictures import ring, rounded, window  # noqa: E402
from png_writer import write_png  # noqa: E402

GOLD = (200, 190, 150, 255)
ROW_W, ROW_H = 160, 36      # the row plate; scripts/_view.S: SEL_X, SEL_Y
ARROW_W = 36
PANEL = (240, 260)
BUTTON = (48, 40)           # HIDE, EXIT and TEXTWIN


def plate(w, h, colour, edge=GOLD):
    img = canvas(w, h)
    shape(img, rounded(0, 0, w, h, 8), colour)
    shape(img, ring(rounded(2, 2, w - 2, h - 2, 6), rounded(0, 0, w, h, 8)), edge)
    return img


def arrow(direction, lit):
    img = plate(ARROW_W, ROW_H, (110, 80, 150, 255) if lit else (40, 30, 60, 230))
    w, h = ARROW_W, ROW_H
    # A triangle whose tip points the way the arrow steps.
    def inside(x, y):
        u = x if direction < 0 else w - x
        return min(w * 0.68 - u, (u - w * 0.3) * 0.8 - abs(y - h / 2))
    shape(img, inside, GOLD)
    return ARROW_W, ROW_H, img


def button(mark, lit):
    w, h = BUTTON
    img = plate(w, h, (110, 80, 150, 255) if lit else (40, 30, 60, 230))
    if mark == "hide":       # an eye
        shape(img, lambda x, y: 1.8 - abs(((x - w / 2) / 14) ** 2 + ((y - h / 2) / 7) ** 2 - 1) * 7, GOLD)
        shape(img, lambda x, y: 4 - ((x - w / 2) ** 2 + (y - h / 2) ** 2) ** 0.5, GOLD)
    elif mark == "back":     # a cross
        for s in (1, -1):
            shape(img, lambda x, y, s=s: 2.5 - abs((x - w / 2) - s * (y - h / 2)) / 1.41 if abs(y - h / 2) < 10 else -9,
                  GOLD)
    else:                    # lines of text
        for k in range(3):
            shape(img, lambda x, y, k=k: min(2 - abs(y - 12 - 8 * k), 14 - abs(x - w / 2)), GOLD)
    return w, h, img


def main(out):
    pictures = {
        "MINA_BODY_A": body((90, 160, 110, 255), (150, 90, 50, 255), skirt=(70, 120, 90, 255)),
        "MINA_BODY_B": body((230, 200, 90, 255), (150, 90, 50, 255), skirt=(180, 140, 60, 255)),
        "MINA_FACE_1": face("closed", "smile"),
        "MINA_FACE_2": face("open", "open"),
        "charview_left": arrow(-1, False),
        "charview_left_on": arrow(-1, True),
        "charview_right": arrow(1, False),
        "charview_right_on": arrow(1, True),
        "charview_item": (ROW_W, ROW_H, plate(ROW_W, ROW_H, (16, 18, 36, 220))),
        "charview_item_on": (ROW_W, ROW_H, plate(ROW_W, ROW_H, (60, 50, 90, 220))),
        "charview_panel": (PANEL[0], PANEL[1], plate(PANEL[0], PANEL[1], (20, 26, 48, 160))),
        "charview_hide": button("hide", False),
        "charview_hide_on": button("hide", True),
        "charview_back": button("back", False),
        "charview_back_on": button("back", True),
        "charview_text": button("text", False),
        "charview_text_on": button("text", True),
        "charview_text_onm": button("text", True),
        "charview_TW": window(),
    }
    for name, (w, h, img) in pictures.items():
        write_png(os.path.join(out, name.upper() + ".png"), img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "pictures")
