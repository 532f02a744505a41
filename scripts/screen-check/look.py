# Checks a screenshot of the external screen (1366 x 768, written by xwd2png.py) against
# what one step of the screen check must show:
#   look.py <png> <step> <last ball> <ball taken back or ->
#   ball, short: the last ball enlarged and yellow;
#   removed:     nothing enlarged, the ball taken back grey and the new last ball yellow;
#   winner:      "Tem Ganhador!" raised and the last ball enlarged above it.
# Prints each finding and exits 1 when one is wrong.
import struct, sys, zlib

W, H = 1366, 768
BOARD = ((W - 931) // 2, (H - 740) // 2)
ENLARGED = (BOARD[0] + 293, BOARD[1] + 157, 325, 225)  # 13 from the board's top with winners
WINNERS = (322, 437, 721, 220)


def load(path):
    data = open(path, "rb").read()
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width = struct.unpack(">I", body[:4])[0]
        elif kind == b"IDAT":
            idat += body
    return width, zlib.decompress(idat)  # rows of filter 0, RGB


width, raw = load(sys.argv[1])
stride = width * 3 + 1


def count(x0, y0, x1, y1, colour):
    n = 0
    for y in range(y0, y1):
        row = raw[y * stride + 1:(y + 1) * stride]
        for x in range(x0, x1):
            if colour(*row[3 * x:3 * x + 3]):
                n += 1
    return n


yellow = lambda r, g, b: r > 230 and g > 230 and b < 40
lime = lambda r, g, b: r < 40 and g > 230 and b < 40
grey = lambda r, g, b: abs(r - 128) < 16 and abs(g - 128) < 16 and abs(b - 128) < 16


def inside(x, y, rect):
    return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def ball_centre(k):
    col, row = (k - 1) % 10, (k - 1) // 10
    return round(269 + 91.9 * col), round(67 + 90.9 * row)


step, last = sys.argv[2], int(sys.argv[3])
removed = None if sys.argv[4] == "-" else int(sys.argv[4])
winners = count(324, 439, 1040, 480, yellow) > 1500
enlarged_at = (ENLARGED[0], BOARD[1] + 13 if winners else ENLARGED[1], ENLARGED[2], ENLARGED[3])
enlarged = count(enlarged_at[0] + 2, enlarged_at[1] + 2, enlarged_at[0] + ENLARGED[2] - 2,
                 enlarged_at[1] + ENLARGED[3] - 2, yellow) > 3000
failures = []


def expect(what, ok):
    print(("ok     " if ok else "FALHOU ") + what)
    if not ok:
        failures.append(what)


def colour_of(k):
    x, y = ball_centre(k)
    covered = (enlarged and inside(x, y, enlarged_at)) or (winners and inside(x, y, WINNERS))
    if covered:
        return None
    box = (x - 26, y - 28, x + 26, y + 28)
    for name, test in (("amarela", yellow), ("verde", lime), ("cinza", grey)):
        if count(*box, test) > 150:
            return name
    return "?"


def expect_ball(k, colour):
    seen = colour_of(k)
    if seen is None:
        print("       pedra %02d coberta por um painel" % k)
    else:
        expect("pedra %02d %s (vista: %s)" % (k, colour, seen), seen == colour)


if step in ("ball", "short", "winner"):
    expect("número ampliado", enlarged)
    expect_ball(last, "amarela")
if step == "removed":
    expect("nenhum número ampliado", not enlarged)
    expect_ball(removed, "cinza")
    expect_ball(last, "amarela")
expect("Tem Ganhador!" if step == "winner" else "sem painel de ganhadores", winners == (step == "winner"))
sys.exit(1 if failures else 0)
