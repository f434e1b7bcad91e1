#!/usr/bin/env python3
"""Shows a screenshot as a player with deuteranopia (no green cones) sees it, to check that nothing
on the HUD or the pads is told by colour alone. Reads an 8-bit RGB or RGBA PNG (what
`tidepool --screenshot` writes), applies the Machado, Oliveira and Fernandes (2009) simulation
matrix for full deuteranopia in linear light, and writes the result beside the original, or to OUT.

Usage: scripts/deuteranopia.py SHOT.png [OUT.png]
Needs only Python 3's standard library."""
import struct
import sys
import zlib

# severity 1.0, applied to linear RGB
MATRIX = ((0.367322, 0.860646, -0.227968),
          (0.280085, 0.672501, 0.047413),
          (-0.011820, 0.042940, 0.968881))


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f'{path}: expected an 8-bit RGB or RGBA PNG without interlacing')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = prev[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 6)))
        f.write(chunk(b'IEND', b''))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    src = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) == 3 else src.rsplit('.', 1)[0] + '.deuteranopia.png'
    width, height, channels, rows = read_png(src)
    to_linear = [((c / 255) / 12.92 if c <= 10 else (((c / 255) + 0.055) / 1.055) ** 2.4) for c in range(256)]
    def to_srgb(v):
        v = min(max(v, 0.0), 1.0)
        v = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
        return int(round(v * 255))
    cache = {}
    out_rows = []
    for line in rows:
        o = bytearray(width * 3)
        for x in range(width):
            px = tuple(line[x * channels:x * channels + 3])
            s = cache.get(px)
            if s is None:
                r, g, b = (to_linear[c] for c in px)
                s = bytes(to_srgb(m[0] * r + m[1] * g + m[2] * b) for m in MATRIX)
                cache[px] = s
            o[x * 3:x * 3 + 3] = s
        out_rows.append(o)
    write_png(out, width, height, out_rows)
    print(out)


main()
