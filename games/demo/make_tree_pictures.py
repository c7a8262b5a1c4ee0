#!/usr/bin/env python3
"""Draws the demo game's selection-tree pictures (PNG, standard library only).

The tree is defined in scripts/seltree.S; these pictures fit it: the chapter
list "CP01", one background per chapter (its branch points) and per branch
point (its scenes), each with the "_MASK" plate over a node not passed yet
(its size is every node's hit size) and the "_ONM" light over the hovered
one; the exit button and the page arrows and buttons, each with its "_ONM".
The pictures are committed; run this again only to change them:
    python3 games/demo/make_tree_pictures.py games/demo/pictures
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pictures import canvas, shape  # noqa: E402
from make_window_pictures import ring, rounded  # noqa: E402
from png_writer import write_png  # noqa: E402

W, H = 800, 600
NODE_W, NODE_H = 400, 90
# Where seltree.S puts the nodes of each background (keep the two in step).
CHAPTER_NODES = [(200, 150), (200, 320)]
BRANCH_NODES = [(200, 200)]
SCENE_NODES = [(40, 150), (40, 320)]
EXIT = (680, 530, 770, 575)
ARROW_W, ARROW_H = 40, 40
PAGE_W, PAGE_H = 40, 40

GOLD = (200, 190, 150, 255)
LEVEL_LOOKS = {
    # name: (top colour, bottom colour, node places)
    "CP01": ((30, 30, 64), (70, 50, 90), CHAPTER_NODES),
    "TREE_C1": ((60, 40, 40), (120, 80, 60), BRANCH_NODES),
    "TREE_C2": ((20, 30, 60), (40, 60, 110), BRANCH_NODES),
    "TREE_S1": ((70, 50, 40), (140, 100, 70), SCENE_NODES),
    "TREE_S2": ((20, 26, 50), (30, 50, 90), SCENE_NODES),
    "TREE_S3": ((30, 50, 40), (60, 100, 80), SCENE_NODES),
}


def level(top, bottom, nodes):
    img = [[tuple(int(top[i] + (bottom[i] - top[i]) * y / H) for i in range(3)) + (255,) for _ in range(W)]
           for y in range(H)]
    # A line joining the nodes, like a branch of the story.
    if len(nodes) > 1:
        x = nodes[0][0] + 30
        shape(img, rounded(x - 3, nodes[0][1] + NODE_H, x + 3, nodes[-1][1], 2), GOLD)
    for x, y in nodes:
        shape(img, rounded(x, y, x + NODE_W, y + NODE_H, 12), (16, 18, 36, 220))
        shape(img, ring(rounded(x + 3, y + 3, x + NODE_W - 3, y + NODE_H - 3, 10),
                        rounded(x + 1, y + 1, x + NODE_W - 1, y + NODE_H - 1, 11)), GOLD)
    return W, H, img


def mask():
    img = canvas(NODE_W, NODE_H)
    shape(img, rounded(0, 0, NODE_W, NODE_H, 12), (40, 40, 48, 235))
    # A small lock in the middle.
    cx, cy = NODE_W // 2, NODE_H // 2
    shape(img, ring(rounded(cx - 9, cy - 22, cx + 9, cy + 2, 9), rounded(cx - 13, cy - 26, cx + 13, cy + 6, 13)),
          (150, 150, 160, 255))
    shape(img, rounded(cx - 16, cy - 6, cx + 16, cy + 22, 4), (150, 150, 160, 255))
    return NODE_W, NODE_H, img


def light():
    img = canvas(NODE_W, NODE_H)
    shape(img, rounded(0, 0, NODE_W, NODE_H, 12), (255, 240, 180, 60))
    shape(img, ring(rounded(3, 3, NODE_W - 3, NODE_H - 3, 10), rounded(0, 0, NODE_W, NODE_H, 12)),
          (255, 230, 140, 255))
    return NODE_W, NODE_H, img


def button(w, h, colour, mark):
    img = canvas(w, h)
    shape(img, rounded(0, 0, w, h, 8), colour)
    shape(img, ring(rounded(2, 2, w - 2, h - 2, 6), rounded(0, 0, w, h, 8)), GOLD)
    if mark == "left":
        shape(img, lambda x, y: min(x - w * 0.35, (w * 0.65 - x) * 0.5 - abs(y - h / 2)), GOLD)
    elif mark == "right":
        shape(img, lambda x, y: min(w * 0.65 - x, (x - w * 0.35) * 0.5 - abs(y - h / 2)), GOLD)
    elif mark == "exit":
        for s in (1, -1):
            shape(img, lambda x, y, s=s: 2.5 - abs((x - w / 2) - s * (y - h / 2)) / 1.41 if abs(y - h / 2) < 12 else -9,
                  GOLD)
    else:
        # A page: dots for its number.
        n = int(mark)
        for k in range(n):
            cx = w / 2 + (k - (n - 1) / 2) * 9
            shape(img, lambda x, y, cx=cx: 3.5 - ((x - cx) ** 2 + (y - h / 2) ** 2) ** 0.5, GOLD)
    return w, h, img


def main(out):
    pictures = {}
    for name, (top, bottom, nodes) in LEVEL_LOOKS.items():
        pictures[name] = level(top, bottom, nodes)
        pictures[name + "_MASK"] = mask()
        pictures[name + "_ONM"] = light()
    ew, eh = EXIT[2] - EXIT[0], EXIT[3] - EXIT[1]
    for suffix, colour in (("", (40, 30, 60, 255)), ("_ONM", (110, 80, 150, 255))):
        pictures["ST_EXIT" + suffix] = button(ew, eh, colour, "exit")
        pictures["PG_L" + suffix] = button(ARROW_W, ARROW_H, colour, "left")
        pictures["PG_R" + suffix] = button(ARROW_W, ARROW_H, colour, "right")
        for p in (1, 2):
            pictures["PG_P%d%s" % (p, suffix)] = button(PAGE_W, PAGE_H, colour, str(p))
    for name, (w, h, img) in pictures.items():
        write_png(os.path.join(out, name + ".png"), img)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "pictures")
