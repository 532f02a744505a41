# Checks one screenshot of the print module's look (a PNG of the whole 1366 x 768 screen
# written by xwd2png.py) against what the driver said is shown:
#   look.py <png> <step> <caption> <x> <y> <width> <height> <state> <expected caption or ->
# The window must lie on the screen (a maximised one, or one whose design size is larger
# than this 1366 x 768 screen (state "maior"), may reach past it: a window manager fits it
# to the screen, and Xvfb has none), its caption must be the expected one, and the part
# of it on the screen must be a picture, not one colour: no colour covers more than 90 % of
# it and it holds at least 16 colours. Prints each finding and exits 1 when one is wrong.
import struct, sys, zlib


def load(path):
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
    return width, height, zlib.decompress(idat)  # rows of filter 0, RGB


png, step, caption = sys.argv[1], sys.argv[2], sys.argv[3]
x, y, w, h = (int(v) for v in sys.argv[4:8])
state, expected = sys.argv[8], sys.argv[9]
width, height, raw = load(png)
stride = width * 3 + 1
failures = []


def expect(what, ok):
    print(("ok     " if ok else "FALHOU ") + step + ": " + what)
    if not ok:
        failures.append(what)


inside = x >= 0 and y >= 0 and x + w <= width and y + h <= height
expect("janela %dx%d em %d,%d %s" % (w, h, x, y, "dentro da tela" if inside else state),
       w > 0 and h > 0 and x >= 0 and y >= 0 and (inside or state in ("maximizada", "maior")))
if expected != "-":
    expect('título "%s"' % caption, caption == expected)
counts = {}
x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, width), min(y + h, height)
for row in range(y0, y1, 2):
    line = raw[row * stride + 1:(row + 1) * stride]
    for col in range(x0, x1, 2):
        px = bytes(line[3 * col:3 * col + 3])
        counts[px] = counts.get(px, 0) + 1
total = sum(counts.values()) or 1
top = max(counts.values()) if counts else 0
expect("%d cores, a mais comum em %d%% da janela" % (len(counts), 100 * top // total),
       len(counts) >= 16 and top * 10 <= total * 9)
sys.exit(1 if failures else 0)
