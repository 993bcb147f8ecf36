#!/usr/bin/env python3
"""Scales a square RGBA PNG of the generated art to an app icon of SIZE pixels (bilinear).

    web-icon.py SOURCE.png SIZE OUT.png

Only the standard library: the icons are made once per build, and a few hundred thousand
pixels in Python take well under a second.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                sys.exit(f"{path}: only 8-bit RGBA pictures are scaled")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def scale(width, height, rows, size):
    out = []
    for y in range(size):
        fy = min(max((y + 0.5) * height / size - 0.5, 0), height - 1)
        y0, ty = int(fy), fy - int(fy)
        y1 = min(y0 + 1, height - 1)
        line = bytearray(size * 4)
        for x in range(size):
            fx = min(max((x + 0.5) * width / size - 0.5, 0), width - 1)
            x0, tx = int(fx), fx - int(fx)
            x1 = min(x0 + 1, width - 1)
            for ch in range(4):
                top = rows[y0][x0 * 4 + ch] * (1 - tx) + rows[y0][x1 * 4 + ch] * tx
                bottom = rows[y1][x0 * 4 + ch] * (1 - tx) + rows[y1][x1 * 4 + ch] * tx
                line[x * 4 + ch] = int(top * (1 - ty) + bottom * ty + 0.5)
        out.append(line)
    return out


def write_png(path, size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    w, h, pixels = read_png(sys.argv[1])
    write_png(sys.argv[3], int(sys.argv[2]), scale(w, h, pixels, int(sys.argv[2])))
