#!/usr/bin/env python3
"""Draws the demo game's configuration-screen pictures and the title's
"設定" button (PNG; the labels are drawn by ffmpeg's drawtext with an
installed Japanese Gothic face, everything else with the standard library).

The controls' places are in _CONFIG.txt (layout_N and config_screen_values);
these pictures fit them:
    SYS_CFG1  the base page: a veil over the scene, labels, slider tracks, buttons
    SYS_CFG2  the highlight sheet: the same buttons in their selected look
    SYS_CFG3  the slider knob
    SYS_CFG4  the hover sheet: the buttons and tracks lit under the pointer
    SYS_QB09A/B/C  the title's "設定" button (quick-button slot 9) at rest, hovered, pressed
The pictures are committed; run this again only to change them:
    python3 games/demo/make_config_pictures.py games/demo/pictures
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import canvas, over  # noqa: E402
from make_window_pictures import rounded  # noqa: E402
from png_writer import write_png  # noqa: E402

SCREEN_W, SCREEN_H = 800, 600
VEIL = (12, 16, 32, 222)
GOLD = (200, 190, 150, 230)
INK = (235, 230, 215, 255)
LOOKS = {"plain": (40, 50, 90, 215), "hover": (80, 100, 170, 235), "selected": (200, 150, 60, 240)}

# Buttons: control number, rectangle, label (the same numbers as layout_N in _CONFIG.txt).
BUTTONS = [
    (0, (260, 70, 400, 102), "ウィンドウ"),
    (1, (420, 70, 560, 102), "フルスクリーン"),
    (30, (260, 440, 440, 472), "フォント選択"),
    (66, (240, 552, 380, 584), "初期設定"),
    (65, (400, 552, 540, 584), "キャンセル"),
    (64, (560, 552, 700, 584), "決定"),
]
# Sliders: control number, top, label; each 300 x 24 from x 300, step buttons
# of 24 x 24 eight pixels beside it (config_screen_values = 24,24,8).
SLIDERS = [
    (23, 120, "音量（全体）"), (24, 160, "音楽"), (25, 200, "音声"), (26, 240, "効果音"),
    (27, 280, "システム音"), (81, 320, "文字の速さ"), (71, 360, "オートの速さ"), (29, 400, "ウィンドウの濃さ"),
]
SLIDER_X1, SLIDER_X2, SLIDER_H, STEP, GAP = 300, 600, 24, 24, 8
KNOB_W = 16
SAMPLE = (60, 484, 740, 540)
TITLE_BUTTON = (96, 36)


def font_file():
    out = subprocess.run(["fc-match", "-f", "%{file}", "IPAGothic:lang=ja"], capture_output=True, text=True)
    return out.stdout.strip()


def text_mask(text, size):
    """The coverage of a text (grey 0-255 rows) drawn by ffmpeg, with its width and height."""
    w, h = size * (len(text) + 1), size + size // 2
    w, h = w + w % 2, h + h % 2   # the colour source keeps even sizes
    text = text.replace("\\", "\\\\").replace(":", "\\:").replace("'", "\\'")
    draw = f"drawtext=fontfile={font_file()}:text='{text}':fontcolor=white:fontsize={size}:x=0:y={size // 6}"
    raw = subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                          f"color=c=black:s={w}x{h}", "-vf", draw, "-frames:v", "1", "-f", "rawvideo",
                          "-pix_fmt", "gray", "-"], capture_output=True, check=True).stdout
    rows = [raw[y * w:(y + 1) * w] for y in range(h)]
    used = max((x for row in rows for x in range(w) if row[x]), default=0) + 1
    inked = [y for y in range(h) if any(rows[y])] or [0]
    rows = rows[inked[0]:inked[-1] + 1]   # only the rows with ink: centring puts the ink in the middle
    return used, len(rows), rows


def put_text(img, text, size, x, y, colour=INK, centre_in=None):
    w, h, rows = text_mask(text, size)
    if centre_in:
        x1, y1, x2, y2 = centre_in
        x, y = x1 + (x2 - x1 - w) // 2, y1 + (y2 - y1 - h) // 2
    for dy in range(h):
        for dx in range(w):
            a = rows[dy][dx]
            if a and 0 <= y + dy < len(img) and 0 <= x + dx < len(img[0]):
                img[y + dy][x + dx] = over(img[y + dy][x + dx], colour[:3] + (colour[3] * a // 255,))


def paint(img, rect, inside, colour, soft=1.5):
    """Paints colour where inside(x, y) > 0, looking only at the rectangle."""
    x1, y1, x2, y2 = rect
    for y in range(max(y1, 0), min(y2, len(img))):
        for x in range(max(x1, 0), min(x2, len(img[0]))):
            d = inside(x + 0.5, y + 0.5)
            if d <= -soft:
                continue
            cover = 1.0 if d >= soft else (d + soft) / (2 * soft)
            img[y][x] = over(img[y][x], colour[:3] + (int(colour[3] * cover),))


def plate(img, rect, look, label=None, size=18):
    x1, y1, x2, y2 = rect
    paint(img, rect, rounded(x1, y1, x2, y2, 7), LOOKS[look])
    paint(img, rect, lambda x, y: min(rounded(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 6)(x, y),
                                      -rounded(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 5)(x, y)), GOLD)
    if label:
        put_text(img, label, size, 0, 0, centre_in=rect)


def step_buttons(top):
    y1 = top + (SLIDER_H - STEP) // 2
    return ((SLIDER_X1 - GAP - STEP, y1, SLIDER_X1 - GAP, y1 + STEP, "－"),
            (SLIDER_X2 + GAP, y1, SLIDER_X2 + GAP + STEP, y1 + STEP, "＋"))


def track(img, top, look):
    colour = {"plain": (60, 70, 110, 220), "hover": (110, 130, 200, 240), "selected": (200, 150, 60, 240)}[look]
    mid = top + SLIDER_H // 2
    paint(img, (SLIDER_X1, top, SLIDER_X2, top + SLIDER_H), rounded(SLIDER_X1, mid - 3, SLIDER_X2, mid + 3, 3), colour)


def page(look):
    """The base page (look "plain", with the labels), or a sheet with every control in one look."""
    img = [[VEIL if look == "plain" else (0, 0, 0, 0)] * SCREEN_W for _ in range(SCREEN_H)]
    img = [list(row) for row in img]
    if look == "plain":
        for y in range(20, 580):
            for x in (30, 31, 768, 769):
                img[y][x] = GOLD
        for x in range(30, 770):
            for y in (20, 21, 578, 579):
                img[y][x] = GOLD
        put_text(img, "設定", 28, 0, 0, centre_in=(0, 26, SCREEN_W, 62))
        put_text(img, "画面", 20, 70, 74)
        for _, top, label in SLIDERS:
            put_text(img, label, 20, 70, top - 1)
        put_text(img, "文字の形", 20, 70, 444)
    for number, rect, label in BUTTONS:
        plate(img, rect, look, label)
    for _, top, _ in SLIDERS:
        track(img, top, look)
        for x1, y1, x2, y2, sign in step_buttons(top):
            plate(img, (x1, y1, x2, y2), look, sign, 16)
    return img


def knob():
    img = canvas(KNOB_W, SLIDER_H)
    paint(img, (0, 0, KNOB_W, SLIDER_H), rounded(1, 0, KNOB_W - 1, SLIDER_H, 5), (230, 220, 180, 250))
    paint(img, (0, 0, KNOB_W, SLIDER_H), rounded(6, 5, KNOB_W - 6, SLIDER_H - 5, 1), (150, 120, 60, 250))
    return img


def title_button(look):
    w, h = TITLE_BUTTON
    img = canvas(w, h)
    plate(img, (0, 0, w, h), {"A": "plain", "B": "hover", "C": "selected"}[look], "設定", 20)
    return img


def main(out):
    pictures = {
        "SYS_CFG1": page("plain"),
        "SYS_CFG2": page("selected"),
        "SYS_CFG3": knob(),
        "SYS_CFG4": page("hover"),
    }
    for look in "ABC":
        pictures[f"SYS_QB09{look}"] = title_button(look)
    for name, img in pictures.items():
        write_png(f"{out}/{name}.png", img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
