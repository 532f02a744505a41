# Converts the Xvfb frame buffer (XWD, 24-bit depth in 32-bit pixels) into a PNG.
import struct, zlib, sys
d = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", d[:100])
header_size, w, hgt, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
off = header_size + ncolors * 12
raw = bytearray()
for y in range(hgt):
    row = d[off + y * bpl: off + y * bpl + w * 4]
    raw.append(0)
    # little-endian BGRX pixels
    px = bytearray(w * 3)
    px[0::3] = row[2::4]; px[1::3] = row[1::4]; px[2::3] = row[0::4]
    raw += px
def chunk(t, b): return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, hgt, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
