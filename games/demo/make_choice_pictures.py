#!/usr/bin/env python3
"""Draws the pictures of the demo's choice scene (PNG, standard library only).

    SYS_SEL.png, SYS_SEL2.png   the choice plate and the plate under the pointer
    MAP_ROOM.png                the click map's base picture: a room with a window and a door
    MAP_ROOM_LIT.png            the same room lit: its pieces show under the pointer

The pictures are committed; run this again only to change them:
    python3 games/demo/make_choice_pictures.py games/demo/pictures
"""
import sys
from png_writer import rows_of, write_png




def plate(fill, border):
    w, h = 480, 44
    def pixel(x, y):
        edge = min(x, y, w - 1 - x, h - 1 - y)
        if edge < 2:
            return border
        shade = 1.0 - 0.25 * y / h
        return (int(fill[0] * shade), int(fill[1] * shade), int(fill[2] * shade), fill[3])
    return w, h, pixel


# The room: wall, floor, a window (left) and a door (right); the clickable areas.
WINDOW = (140, 120, 320, 330)
DOOR = (500, 150, 640, 470)


def room(lit):
    def inside(box, x, y):
        return box[0] <= x < box[2] and box[1] <= y < box[3]
    def pixel(x, y):
        k = 1.35 if lit else 1.0
        def c(r, g, b):
            return (min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k)), 255)
        if inside(WINDOW, x, y):
            if (x - WINDOW[0]) % 90 < 4 or (y - WINDOW[1]) % 105 < 4:
                return c(120, 90, 60)
            return c(150, 190, 235) if lit else c(60, 80, 120)
        if inside(DOOR, x, y):
            if (x - DOOR[0] - 110) ** 2 + (y - 320) ** 2 < 64:
                return c(230, 200, 80)
            return c(150, 95, 55)
        if y >= 480:
            return c(90, 70, 50)
        return c(110, 105, 95)
    return 800, 600, pixel


def main(out):
    write_png(out + "/SYS_SEL.png", rows_of(*plate((30, 40, 80, 200), (200, 200, 230, 255))))
    write_png(out + "/SYS_SEL2.png", rows_of(*plate((80, 100, 170, 230), (255, 240, 160, 255))))
    write_png(out + "/MAP_ROOM.png", rows_of(*room(False)))
    write_png(out + "/MAP_ROOM_LIT.png", rows_of(*room(True)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "pictures")
