#!/usr/bin/env python3
"""Draws the demo game's save and load screen pictures (PNG, standard library only).

The screen's geometry is in _CONFIG.txt (the slot, page-button and button
settings); these pictures fit it: ten slot boxes in a column on the left,
twenty page buttons along the top (19 "Q" keeps the quick saves, 20 "A" the
automatic ones), the preview of the hovered save and the buttons on the right.
Each mode has a base, a highlight sheet (the same screen with lit buttons)
and a hover sheet (only the buttons); the slot boxes and the latest-save
mark are shared. The pictures are committed; run this again only to change them:
    python3 games/demo/make_save_pictures.py games/demo/pictures
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import over  # noqa: E402
from make_window_pictures import rounded  # noqa: E402
from png_writer import write_png  # noqa: E402

SCREEN_W, SCREEN_H = 800, 600
VEIL = (12, 16, 32, 215)
GOLD = (200, 190, 150, 230)
INK = (250, 245, 230, 255)
# Button rectangles (x1, y1, x2, y2) as _CONFIG.txt gives them.
BUTTONS = {
    "SAVE": (496, 220, 636, 256), "LOAD": (648, 220, 788, 256),
    "COPY": (496, 270, 636, 306), "MOVE": (648, 270, 788, 306),
    "DELETE": (496, 320, 636, 356), "CLOSE": (648, 320, 788, 356),
    "< PAGE": (496, 524, 636, 560), "PAGE >": (648, 524, 788, 560),
}
PAGES, PAGE_X, PAGE_Y, PAGE_STEP, PAGE_W, PAGE_H = 20, 24, 14, 37, 33, 30
PAGE_LABELS = [str(p) for p in range(1, 19)] + ["Q", "A"]
THUMB = (560, 76, 160, 120)
SLOT_W, SLOT_H = 440, 48

# A 5 x 7 pixel font for the labels, drawn twice the size.
FONT = {
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11110000010000101110000010000111110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    "A": "01110100011000111111100011000110001", "C": "01110100011000010000100001000101110",
    "D": "11110100011000110001100011000111110", "E": "11111100001000011110100001000011111",
    "G": "01110100011000010111100011000101111", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "O": "01110100011000110001100011000101110",
    "P": "11110100011000111110100001000010000", "Q": "01110100011000110001101011001001101",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "V": "10001100011000110001100010101000100",
    "Y": "10001100010101000100001000010000100", "<": "00010001000100010000010000010000010",
    ">": "01000001000001000001000100010001000", " ": "0" * 35,
}


def paint(img, area, inside, colour):
    """Paints colour where inside(x, y) > 0 within area (x1, y1, x2, y2), with a soft edge."""
    x1, y1, x2, y2 = area
    for y in range(max(y1, 0), min(y2, len(img))):
        row = img[y]
        for x in range(max(x1, 0), min(x2, len(row))):
            d = inside(x + 0.5, y + 0.5)
            if d <= -1.5:
                continue
            cover = 1.0 if d >= 1.5 else (d + 1.5) / 3.0
            row[x] = over(row[x], (colour[0], colour[1], colour[2], int(colour[3] * cover)))


def label(img, text, cx, cy, colour=INK, scale=2):
    width = (len(text) * 6 - 1) * scale
    left, top = cx - width // 2, cy - 7 * scale // 2
    for i, ch in enumerate(text):
        bits = FONT[ch]
        for r in range(7):
            for c in range(5):
                if bits[r * 5 + c] == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            img[top + r * scale + dy][left + (i * 6 + c) * scale + dx] = colour


def button(img, rect, text, ground):
    x1, y1, x2, y2 = rect
    paint(img, rect, rounded(x1, y1, x2, y2, 8), ground)
    paint(img, rect, lambda x, y: min(rounded(x1, y1, x2, y2, 8)(x, y), -rounded(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 6)(x, y)),
          GOLD)
    label(img, text, (x1 + x2) // 2, (y1 + y2) // 2)


def page_rect(j):
    x = PAGE_X + j * PAGE_STEP
    return (x, PAGE_Y, x + PAGE_W, PAGE_Y + PAGE_H)


def sheet(accent, kind):
    """kind "base": the screen; "highlight": the screen with every button lit; "hover": the buttons alone."""
    ground = {"base": (40, 50, 90, 220), "highlight": accent, "hover": (80, 100, 170, 240)}[kind]
    img = [[(0, 0, 0, 0) if kind == "hover" else VEIL] * SCREEN_W for _ in range(SCREEN_H)]
    for j in range(PAGES):
        button(img, page_rect(j), PAGE_LABELS[j], ground)
    for text, rect in BUTTONS.items():
        button(img, rect, text, ground)
    if kind == "hover":
        return img
    x, y, w, h = THUMB
    paint(img, (484, 56, 797, 573), lambda px, py: min(rounded(484, 56, 796, 572, 10)(px, py),
                                                        -rounded(487, 59, 793, 569, 8)(px, py)), accent)
    paint(img, (x - 4, y - 4, x + w + 4, y + h + 4), lambda px, py: min(rounded(x - 4, y - 4, x + w + 4, y + h + 4, 3)(px, py),
                                                                         -rounded(x, y, x + w, y + h, 1)(px, py)), GOLD)
    label(img, "SAVE" if accent[0] > accent[2] else "LOAD", x + w // 2, y + h + 12, accent)
    return img


def slot_box(hovered):
    img = [[(0, 0, 0, 0)] * SLOT_W for _ in range(SLOT_H)]
    ground = (70, 90, 150, 200) if hovered else (30, 38, 70, 170)
    paint(img, (0, 0, SLOT_W, SLOT_H), rounded(0, 0, SLOT_W, SLOT_H, 8), ground)
    paint(img, (0, 0, SLOT_W, SLOT_H), lambda x, y: min(rounded(0, 0, SLOT_W, SLOT_H, 8)(x, y),
                                                         -rounded(1, 1, SLOT_W - 1, SLOT_H - 1, 7)(x, y)), GOLD)
    return img


def latest_mark():
    img = [[(0, 0, 0, 0)] * 18 for _ in range(18)]
    star = lambda x, y: 6 - abs(x - 9) - abs(y - 9) * 0.6 if abs(y - 9) > abs(x - 9) else 6 - abs(y - 9) - abs(x - 9) * 0.6
    paint(img, (0, 0, 18, 18), star, (255, 210, 80, 255))
    return img


def main(out):
    save, load = (200, 150, 60, 235), (60, 150, 200, 235)
    pictures = {
        "SYS_SV1": sheet(save, "base"), "SYS_SV2": sheet(save, "highlight"), "SYS_SV_ON": sheet(save, "hover"),
        "SYS_LD1": sheet(load, "base"), "SYS_LD2": sheet(load, "highlight"), "SYS_LD_ON": sheet(load, "hover"),
        "SYS_SV3": slot_box(False), "SYS_SV4": slot_box(True), "SYS_SV_LATEST": latest_mark(),
    }
    for name, img in pictures.items():
        write_png(f"{out}/{name}.png", img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
