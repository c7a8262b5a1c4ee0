#!/usr/bin/env python3
"""Draws the demo game's gallery pictures (PNG, standard library only).

The viewers are defined in scripts/_view.S; these pictures fit them: for each
of the three viewers (pictures, scene replay, music room) a base page, a
selected page and a hover page of the same layout, the plate over a picture
not seen yet, and thumbnails made from the demo's own pictures.
The pictures are committed; run this again only to change them:
    python3 games/demo/make_gallery_pictures.py games/demo/pictures
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import canvas, ellipse, shape, union  # noqa: E402
from make_window_pictures import rounded, ring  # noqa: E402
from png_writer import write_png  # noqa: E402

W, H = 800, 600
THUMB_W, THUMB_H = 200, 150
# Where _view.S puts things (keep the two in step).
PICTURE_ITEMS = [(70, 110), (300, 110), (530, 110), (70, 300), (300, 300)]
REPLAY_ITEMS = [(300, 150)]
MUSIC_ITEMS = [(150, 150), (450, 150)]
TABS = [(70, 24, 250, 64), (310, 24, 490, 64), (550, 24, 730, 64)]
EXIT = (680, 530, 770, 575)
PLAY = (300, 400, 380, 450)
STOP = (420, 400, 500, 450)

GOLD = (200, 190, 150, 255)


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: the demo's pictures. Rows of (r, g, b, a)."""
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    n = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    rows, prev, stride = [], bytearray(w * n), w * n
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b = prev[i]
            c = prev[i - n] if i >= n else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * n:x * n + n]) + ((255,) if n == 3 else ()) for x in range(w)])
        prev = line
    return rows


MARGIN = 6   # a thumbnail leaves this much of its slot clear, where the hover ring shows


def thumbnail(src, top=0, dark=1.0):
    """A 200 x 150 thumbnail: the source (from row top, 4:3 of its width)
    sampled into the middle, with a clear margin around it."""
    sw = len(src[0])
    sh = sw * 3 // 4
    iw, ih = THUMB_W - 2 * MARGIN, THUMB_H - 2 * MARGIN
    inner = []
    for ty in range(ih):
        y = top + (ty * sh + sh // 2) // ih
        inner.append([tuple(int(c * dark) for c in src[y][(tx * sw + sw // 2) // iw][:3]) + (255,) for tx in range(iw)])
    frame(inner, GOLD)
    out = canvas(THUMB_W, THUMB_H)
    paste(out, inner, MARGIN, MARGIN)
    return out


def frame(img, colour):
    h, w = len(img), len(img[0])
    for x in range(w):
        img[0][x] = img[1][x] = img[h - 1][x] = img[h - 2][x] = colour
    for y in range(h):
        img[y][0] = img[y][1] = img[y][w - 1] = img[y][w - 2] = colour


def page(look):
    """A page: the night-blue ground, the three tabs and the exit button.
    look: 'base', 'selected' (the lit look) or 'hover' (the highlight look)."""
    lit = {"base": (60, 70, 110, 220), "selected": (110, 120, 190, 255), "hover": (200, 170, 90, 255)}[look]
    img = [[(int(14 + 20 * y / H), int(18 + 14 * y / H), int(40 + 40 * y / H), 255)] * W for y in range(H)]
    for i, (x1, y1, x2, y2) in enumerate(TABS):
        shape(img, rounded(x1, y1, x2, y2, 10), lit)
        shape(img, ring(rounded(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 8), rounded(x1, y1, x2, y2, 10)), GOLD)
        tab_icon(img, i, (x1 + x2) / 2, (y1 + y2) / 2)
    x1, y1, x2, y2 = EXIT
    shape(img, rounded(x1, y1, x2, y2, 10), lit)
    cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
    shape(img, union(bar(cx - 10, cy - 10, cx + 10, cy + 10), bar(cx - 10, cy + 10, cx + 10, cy - 10)), GOLD)
    return img


def bar(ax, ay, bx, by, width=3.0):
    """A line from a to b of the given width."""
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return width - math.hypot(x - ax - t * dx, y - ay - t * dy)
    return inside


def triangle(cx, cy, r):
    return lambda x, y: min(x - (cx - r * 0.6), (r - abs(y - cy)) * 0.9 - (x - (cx - r * 0.6)) * 0.5)


def note(img, cx, cy, s):
    shape(img, union(ellipse(cx - s * 0.3, cy + s * 0.5, s * 0.35, s * 0.25), bar(cx, cy + s * 0.5, cx, cy - s * 0.7, s * 0.08),
                     bar(cx, cy - s * 0.7, cx + s * 0.45, cy - s * 0.4, s * 0.08)), GOLD)


def tab_icon(img, i, cx, cy):
    if i == 0:   # pictures: a framed hill under the moon
        shape(img, ring(rounded(cx - 18, cy - 12, cx + 18, cy + 12, 3), rounded(cx - 20, cy - 14, cx + 20, cy + 14, 4)), GOLD)
        shape(img, lambda x, y: min(cy + 12 - y, (y - (cy - 4)) - abs(x - cx + 4) * 0.8), GOLD)
        shape(img, ellipse(cx + 10, cy - 6, 3, 3), GOLD)
    elif i == 1:   # scenes: a play mark in a ring
        shape(img, ring(ellipse(cx, cy, 13, 13), ellipse(cx, cy, 16, 16)), GOLD)
        shape(img, triangle(cx + 2, cy, 9), GOLD)
    else:   # music
        note(img, cx, cy, 22)


def paste(img, pic, x0, y0):
    for y, row in enumerate(pic):
        for x, p in enumerate(row):
            img[y0 + y][x0 + x] = p


def slots(img, items, look, w=THUMB_W, h=THUMB_H):
    colour = {"base": (40, 46, 80, 255), "selected": (70, 80, 140, 255), "hover": (120, 100, 60, 255)}[look]
    for (x, y) in items:
        shape(img, rounded(x - 6, y - 6, x + w + 6, y + h + 6, 8), colour)
        if look == "hover":   # inside the item's rectangle, around the thumbnail
            shape(img, ring(rounded(x + 4, y + 4, x + w - 4, y + h - 4, 5), rounded(x + 1, y + 1, x + w - 1, y + h - 1, 7)),
                  (250, 220, 120, 255))


def music_page(look):
    img = page(look)
    slots(img, MUSIC_ITEMS, look)
    for n, (x, y) in enumerate(MUSIC_ITEMS):
        note(img, x + 80, y + 70, 50)
        for d in range(n + 1):   # the track's number as dots
            shape(img, ellipse(x + 130 + d * 16, y + 110, 5, 5), GOLD)
    lit = {"base": (60, 70, 110, 220), "selected": (110, 120, 190, 255), "hover": (200, 170, 90, 255)}[look]
    for (x1, y1, x2, y2), kind in ((PLAY, "play"), (STOP, "stop")):
        shape(img, rounded(x1, y1, x2, y2, 10), lit)
        cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
        if kind == "play":
            shape(img, triangle(cx + 3, cy, 14), GOLD)
        else:
            shape(img, rounded(cx - 10, cy - 10, cx + 10, cy + 10, 2), GOLD)
    return img


def lock_plate():
    img = [[(24, 26, 44, 255)] * THUMB_W for _ in range(THUMB_H)]
    cx, cy = THUMB_W / 2, THUMB_H / 2
    shape(img, rounded(cx - 22, cy - 6, cx + 22, cy + 28, 5), (90, 96, 130, 255))
    shape(img, ring(ellipse(cx, cy - 8, 11, 14), ellipse(cx, cy - 8, 17, 20)), (90, 96, 130, 255))
    frame(img, (70, 76, 110, 255))
    out = canvas(THUMB_W, THUMB_H)
    paste(out, [row[MARGIN:THUMB_W - MARGIN] for row in img[MARGIN:THUMB_H - MARGIN]], MARGIN, MARGIN)
    return out


def main(out):
    pictures = os.path.dirname(os.path.abspath(__file__)) + "/pictures"
    for look, suffix in (("base", "A"), ("selected", "B"), ("hover", "C")):
        gallery = page(look)
        slots(gallery, PICTURE_ITEMS, look)
        write_png(os.path.join(out, "GAL1_%s.png" % suffix), gallery)
        replay = page(look)
        slots(replay, REPLAY_ITEMS, look)
        write_png(os.path.join(out, "GAL2_%s.png" % suffix), replay)
        write_png(os.path.join(out, "GAL3_%s.png" % suffix), music_page(look))
    write_png(os.path.join(out, "GAL_LOCK.png"), lock_plate())
    for name, source, top, dark in (("GT_NIGHT", "BG_ROOM", 0, 0.45), ("GT_SKY", "BG_SKY", 0, 1.0),
                                    ("GT_ROOM", "BG_ROOM", 0, 1.0), ("GT_TOWER", "SCROLL_TOWER", 0, 1.0),
                                    ("GT_MAP", "MAP_ROOM", 0, 1.0), ("GT_CHOICE", "BG_ROOM", 0, 0.6)):
        write_png(os.path.join(out, name + ".png"), thumbnail(read_png(os.path.join(pictures, source + ".png")), top, dark))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "pictures")
