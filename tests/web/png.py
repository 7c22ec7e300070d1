"""Just enough PNG for screenshots: 8-bit RGB or RGBA, not interlaced, read to RGB rows; and how far
two of them are apart."""

import struct
import zlib


def read(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at = 8
    header = None
    packed = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA, not interlaced")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(packed)
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + predictor) & 0xFF
        elif kind != 0:
            raise ValueError("unknown PNG filter %d" % kind)
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        previous = line
    return width, height, rows


def difference(a, b, threshold=48):
    """(mean absolute difference of the channels in 0..255, share of pixels off by more than
    threshold in any channel); None when the sizes differ."""
    wa, ha, rows_a = read(a)
    wb, hb, rows_b = read(b)
    if (wa, ha) != (wb, hb):
        return None
    total = 0
    off = 0
    for row_a, row_b in zip(rows_a, rows_b):
        for i in range(0, len(row_a), 3):
            d0 = abs(row_a[i] - row_b[i])
            d1 = abs(row_a[i + 1] - row_b[i + 1])
            d2 = abs(row_a[i + 2] - row_b[i + 2])
            total += d0 + d1 + d2
            if d0 > threshold or d1 > threshold or d2 > threshold:
                off += 1
    pixels = wa * ha
    return total / (3 * pixels), off / pixels
