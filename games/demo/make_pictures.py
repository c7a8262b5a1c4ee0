#!/usr/bin/env python3
"""Draws the demo game's pictures (PNG, no libraries beyond the standard one).

The pictures are committed; run this again only to change them:
    python3 games/demo/make_pictures.py games/demo/pictures
"""
import math
import sys
from png_writer import write_png




def canvas(w, h, colour=(0, 0, 0, 0)):
    return [[colour for _ in range(w)] for _ in range(h)]


def over(dst, src):
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    a = sa + da * (1 - sa)
    if a == 0:
        return (0, 0, 0, 0)
    c = [int((src[i] * sa + dst[i] * da * (1 - sa)) / a + 0.5) for i in range(3)]
    return (c[0], c[1], c[2], int(a * 255 + 0.5))


def shape(img, inside, colour, soft=1.5):
    """Paints colour where the signed distance inside(x, y) > 0, with a soft edge."""
    h, w = len(img), len(img[0])
    for y in range(h):
        for x in range(w):
            d = inside(x + 0.5, y + 0.5)
            if d <= -soft:
                continue
            cover = 1.0 if d >= soft else (d + soft) / (2 * soft)
            img[y][x] = over(img[y][x], (colour[0], colour[1], colour[2], int(colour[3] * cover)))


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (1 - math.hypot((x - cx) / rx, (y - cy) / ry)) * min(rx, ry)


def box(x1, y1, x2, y2):
    return lambda x, y: min(x - x1, x2 - x, y - y1, y2 - y)


def union(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


SKIN = (250, 222, 196, 255)


def body(shirt, hair, skirt=None):
    w, h = 260, 520
    img = canvas(w, h)
    shape(img, box(70, 170, 190, 420), shirt)                       # torso
    shape(img, ellipse(130, 175, 75, 40), shirt)                    # shoulders
    shape(img, box(40, 180, 70, 380), shirt)                        # arms
    shape(img, box(190, 180, 220, 380), shirt)
    shape(img, ellipse(55, 390, 16, 16), SKIN)                      # hands
    shape(img, ellipse(205, 390, 16, 16), SKIN)
    if skirt:
        shape(img, lambda x, y: min(y - 360, 520 - y, 60 + (y - 360) * 0.35 - abs(x - 130)), skirt)
    else:
        shape(img, box(80, 410, 125, 520), (60, 60, 90, 255))      # legs
        shape(img, box(135, 410, 180, 520), (60, 60, 90, 255))
    shape(img, box(115, 140, 145, 175), SKIN)                       # neck
    shape(img, ellipse(130, 95, 62, 70), hair)                      # hair behind
    shape(img, ellipse(130, 105, 52, 58), SKIN)                     # face
    shape(img, lambda x, y: min(ellipse(130, 70, 60, 40)(x, y), 80 - y), hair)   # fringe
    return w, h, img


def face(eyes, mouth):
    w, h = 80, 60
    img = canvas(w, h)
    for ex in (20, 60):
        if eyes == "open":
            shape(img, ellipse(ex, 18, 7, 10), (50, 40, 60, 255))
            shape(img, ellipse(ex + 2, 14, 2.5, 3), (255, 255, 255, 255), 0.8)
        else:
            shape(img, lambda x, y, ex=ex: min(3 - abs(y - 18 - 0.04 * (x - ex) ** 2), 9 - abs(x - ex)), (50, 40, 60, 255), 0.8)
    shape(img, ellipse(10, 32, 8, 4), (255, 170, 170, 120))         # cheeks
    shape(img, ellipse(70, 32, 8, 4), (255, 170, 170, 120))
    if mouth == "smile":
        shape(img, lambda x, y: min(2.5 - abs(y - 42 + 0.05 * (x - 40) ** 2 - 4), 12 - abs(x - 40)), (170, 60, 70, 255), 0.8)
    else:
        shape(img, ellipse(40, 44, 6, 8), (170, 60, 70, 255))
    return w, h, img


def clock():
    w = h = 72
    img = canvas(w, h)
    shape(img, ellipse(36, 36, 34, 34), (90, 60, 40, 255))
    shape(img, ellipse(36, 36, 28, 28), (250, 248, 235, 255))
    shape(img, lambda x, y: min(2 - abs(x - 36), 36 - y, y - 14), (30, 30, 30, 255), 0.8)
    shape(img, lambda x, y: min(2 - abs(y - 36), x - 36, 54 - x), (30, 30, 30, 255), 0.8)
    return w, h, img


def cup():
    w, h = 70, 56
    img = canvas(w, h)
    shape(img, lambda x, y: min(12 - math.hypot(x - 54, y - 26), math.hypot(x - 54, y - 26) - 6), (255, 255, 255, 255))   # handle
    shape(img, box(8, 8, 50, 52), (255, 255, 255, 255))
    shape(img, box(12, 10, 46, 16), (120, 70, 40, 255))
    return w, h, img


def lamp():
    w, h = 120, 200
    img = canvas(w, h)
    shape(img, ellipse(60, 60, 44, 44), (255, 240, 170, 90), 14)    # glow
    shape(img, lambda x, y: min(y - 20, 70 - y, 20 + (y - 20) * 0.5 - abs(x - 60)), (250, 210, 120, 255))
    shape(img, box(56, 70, 64, 180), (80, 70, 60, 255))
    shape(img, ellipse(60, 186, 30, 10), (80, 70, 60, 255))
    return w, h, img


def vignette():
    w, h = 800, 600
    img = []
    for y in range(h):
        row = []
        for x in range(w):
            d = math.hypot((x - 400) / 400, (y - 300) / 300)
            a = max(0.0, min(1.0, (d - 0.75) / 0.6))
            row.append((40, 20, 50, int(170 * a)))
        img.append(row)
    return w, h, img


def main(out):
    pictures = {
        "YU_BODY_A": body((70, 110, 190, 255), (60, 40, 30, 255)),
        "YU_BODY_B": body((190, 60, 60, 255), (60, 40, 30, 255)),
        "YU_FACE_1": face("open", "smile"),
        "YU_FACE_2": face("open", "open"),
        "YU_FACE_3": face("closed", "smile"),
        "MINA": body((90, 160, 110, 255), (150, 90, 50, 255), skirt=(70, 120, 90, 255)),
        "OBJ_CLOCK": clock(),
        "OBJ_CUP": cup(),
        "BG_LAMP": lamp(),
        "OV_VIGNETTE": vignette(),
    }
    mina = pictures["MINA"][2]
    fw, fh, features = face("closed", "smile")
    for y in range(fh):
        for x in range(fw):
            mina[82 + y][90 + x] = over(mina[82 + y][90 + x], features[y][x])
    # Yu drawn whole (body B, face 3) for CHAR, which places single pictures.
    bw, bh, yu = body((190, 60, 60, 255), (60, 40, 30, 255))
    for y in range(fh):
        for x in range(fw):
            yu[82 + y][90 + x] = over(yu[82 + y][90 + x], features[y][x])
    pictures["YU"] = (bw, bh, yu)
    for name, (w, h, img) in pictures.items():
        write_png(f"{out}/{name}.png", img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
