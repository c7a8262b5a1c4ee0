"""The PNG writer the demo's picture generators share, standard library only."""
import struct
import zlib


def write_png(path, rows):
    """rows: a list of rows of (r, g, b) or (r, g, b, a) tuples, written as 8-bit RGB or RGBA."""
    colour_type = 6 if len(rows[0][0]) == 4 else 2
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, colour_type, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def rows_of(width, height, pixel):
    """The rows of a picture given as pixel(x, y) -> (r, g, b, a)."""
    return [[pixel(x, y) for x in range(width)] for y in range(height)]
