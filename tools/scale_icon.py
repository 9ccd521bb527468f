#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Scales an RGBA PNG of the icon (as numerello-make-icon writes it) by a whole factor, pixel by
# pixel, so that the pixel art stays crisp, and writes it compressed: the web app's large icons.
#   scale_icon.py IN.png FACTOR OUT.png
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def main():
    source, factor, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    data = open(source, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{source}: not a PNG file")
    header = next(body for kind, body in chunks(data) if kind == b"IHDR")
    width, height, depth, colour = struct.unpack(">IIBB", header[:10])
    if depth != 8 or colour != 6:
        sys.exit(f"{source}: only 8-bit RGBA is scaled here")
    raw = zlib.decompress(b"".join(body for kind, body in chunks(data) if kind == b"IDAT"))
    stride = width * 4
    rows = []
    for y in range(height):
        if raw[y * (stride + 1)] != 0:
            sys.exit(f"{source}: only unfiltered rows are scaled here")
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        wide = b"".join(line[x * 4:x * 4 + 4] * factor for x in range(width))
        rows.extend([b"\x00" + wide] * factor)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width * factor,
                                                           height * factor, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(target, "wb") as f:
        f.write(out)


main()
