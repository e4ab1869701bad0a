#!/usr/bin/python3
"""Draws the files the live web pages link to and writes them into a folder
(the demo folder: python3 packaging/site/draw_site_files.py demo).

Every picture is drawn here, pixel by pixel, and written by the small GIF and
JPEG writers below, so the site needs nothing from anywhere else:

  blank.gif          the keep-alive file and the tree's spacer (transparent)
  Countdown20.gif    the results page's 20-second countdown to its next refresh
  LiveResults.jpg    the schedule page's "Live Results" button
  doc.gif link.gif openfolder.gif closedfolder.gif vertline.gif node.gif lastnode.gif
                     the schedule tree's icons
  favicon.ico        the icon every browser asks the site for
  window.html        the schedule tree's frame, filled by the tree script
  Frame_Results.htm  the live results, which the schedule links back to
"""
import math
import os
import struct
import sys

# --- A 5 x 7 font for the few texts drawn ------------------------------------------
FONT = {
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "L": "10000 10000 10000 10000 10000 10000 11111", "i": "00100 00000 01100 00100 00100 00100 01110",
    "v": "00000 00000 10001 10001 10001 01010 00100", "e": "00000 00000 01110 10001 11111 10000 01110",
    "R": "11110 10001 10001 11110 10100 10010 10001", "s": "00000 00000 01111 10000 01110 00001 11110",
    "u": "00000 00000 10001 10001 10001 10011 01101", "l": "01100 00100 00100 00100 00100 00100 01110",
    "t": "01000 01000 11100 01000 01000 01001 00110", "n": "00000 00000 10110 11001 10001 10001 10001",
    "x": "00000 00000 10001 01010 00100 01010 10001", "a": "00000 00000 01110 00001 01111 10001 01111",
    "w": "00000 00000 10001 10001 10101 10101 01010", "g": "00000 01111 10001 10001 01111 00001 01110",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


def text(canvas, x, y, words, colour, scale=1):
    for ch in words:
        rows = FONT[ch].split()
        for r, bits in enumerate(rows):
            for c, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            canvas.put(x + c * scale + dx, y + r * scale + dy, colour)
        x += 6 * scale


def text_width(words, scale=1):
    return 6 * scale * len(words) - scale


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)


# --- GIF: a palette of up to 256 colours, LZW codes kept at 9 bits -----------------
def lzw(indices, min_size=8):
    clear, end = 1 << min_size, (1 << min_size) + 1
    width = min_size + 1
    out, acc, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    # A clear code before the table would grow past 9 bits: every pixel is a code.
    run = (1 << width) - (1 << min_size) - 2
    for i, v in enumerate(indices):
        if i % run == 0:
            emit(clear)
        emit(v)
    emit(end)
    if nbits:
        out.append(acc & 0xFF)
    blocks = bytearray([min_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def gif(frames, delay_cs=0, transparent=None):
    """frames: Canvases of the same size with (r, g, b) pixels."""
    w, h = frames[0].w, frames[0].h
    colours = []
    for f in frames:
        for p in f.px:
            if p not in colours:
                colours.append(p)
    assert len(colours) <= 256
    table = colours + [(0, 0, 0)] * (256 - len(colours))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0))
    for r, g, b in table:
        data += bytes([r, g, b])
    if len(frames) > 1:
        data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for f in frames:
        flags = 0x01 if transparent is not None else 0
        tindex = colours.index(transparent) if transparent in colours else 0
        data += b"\x21\xF9\x04" + bytes([flags | 0x04]) + struct.pack("<H", delay_cs) + bytes([tindex, 0])
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        data += lzw([colours.index(p) for p in f.px])
    data += b"\x3B"
    return bytes(data)


# --- JPEG: baseline, 4:4:4, each Huffman code of one length -----------------------
ZIGZAG = sorted(range(64), key=lambda i: ((i // 8 + i % 8), (i // 8 if (i // 8 + i % 8) % 2 else -(i // 8))))
LUMA_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
          14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]


def jpeg(canvas, quality=92):
    scale = 200 - 2 * quality
    q = [max(1, min(255, (v * scale + 50) // 100)) for v in LUMA_Q]
    w, h = canvas.w, canvas.h
    planes = [[], [], []]
    for r, g, b in canvas.px:
        planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
        planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
        planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    cos = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]
    blocks = []  # per MCU: three lists of 64 quantised coefficients, zigzag order
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            mcu = []
            for plane in planes:
                px = [plane[min(by + y, h - 1) * w + min(bx + x, w - 1)] for y in range(8) for x in range(8)]
                coef = []
                for v in range(8):
                    for u in range(8):
                        s = sum(px[y * 8 + x] * cos[u][x] * cos[v][y] for y in range(8) for x in range(8))
                        cu = math.sqrt(0.5) if u == 0 else 1
                        cv = math.sqrt(0.5) if v == 0 else 1
                        coef.append(0.25 * cu * cv * s)
                mcu.append([int(round(coef[z] / q[z])) for z in ZIGZAG])
            blocks.append(mcu)
    # Symbols of the entropy coder, with the extra bits each carries.
    def category(v):
        return 0 if v == 0 else abs(v).bit_length()

    def bits_of(v, n):
        return v if v >= 0 else v + (1 << n) - 1

    symbols = []  # (table, symbol, n, bits)
    pred = [0, 0, 0]
    for mcu in blocks:
        for c, zz in enumerate(mcu):
            t = 0 if c == 0 else 1
            d = zz[0] - pred[c]
            pred[c] = zz[0]
            n = category(d)
            symbols.append(("dc", t, n, n, bits_of(d, n)))
            run = 0
            last = max([i for i in range(1, 64) if zz[i] != 0], default=0)
            for i in range(1, last + 1):
                if zz[i] == 0:
                    run += 1
                    if run == 16:
                        symbols.append(("ac", t, 0xF0, 0, 0))
                        run = 0
                    continue
                n = category(zz[i])
                symbols.append(("ac", t, (run << 4) | n, n, bits_of(zz[i], n)))
                run = 0
            if last < 63:
                symbols.append(("ac", t, 0x00, 0, 0))
    # One code length per table: 4 bits for DC (12 symbols), 8 for AC (up to 255).
    tables = {}
    for kind, t, sym, _, _ in symbols:
        tables.setdefault((kind, t), set()).add(sym)
    codes = {}
    dht = bytearray()
    for (kind, t), used in sorted(tables.items()):
        length = 4 if kind == "dc" else 8
        ordered = sorted(used)
        assert len(ordered) < (1 << length)
        counts = [0] * 16
        counts[length - 1] = len(ordered)
        dht += bytes([(0 if kind == "dc" else 0x10) | t]) + bytes(counts) + bytes(ordered)
        for i, s in enumerate(ordered):
            codes[(kind, t, s)] = (i, length)
    out, acc, nbits = bytearray(), 0, 0
    for kind, t, sym, n, extra in symbols:
        code, length = codes[(kind, t, sym)]
        for value, width in ((code, length), (extra, n)):
            for k in range(width - 1, -1, -1):
                acc = (acc << 1) | ((value >> k) & 1)
                nbits += 1
                if nbits == 8:
                    out.append(acc)
                    if acc == 0xFF:
                        out.append(0)
                    acc, nbits = 0, 0
    if nbits:
        acc = (acc << (8 - nbits)) | ((1 << (8 - nbits)) - 1)
        out.append(acc)
        if acc == 0xFF:
            out.append(0)

    def segment(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + bytes(body)

    data = b"\xFF\xD8"
    data += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    data += segment(0xDB, bytes([0]) + bytes(q))
    data += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0]))
    data += segment(0xC4, dht)
    data += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    return data + bytes(out) + b"\xFF\xD9"


# --- The pictures -------------------------------------------------------------------
WHITE, BLACK, NONE = (255, 255, 255), (0, 0, 0), (255, 0, 255)
PAGE = (255, 208, 152)      # the results pages' background, #FFD098
GREEN = (102, 153, 102)     # their header cells, #669966
DARK = (60, 90, 60)
GREY = (128, 128, 128)
FOLDER = (230, 190, 80)


def countdown(seconds=20):
    frames = []
    for left in range(seconds, -1, -1):
        c = Canvas(121, 12, PAGE)
        c.rect(0, 0, 121, 12, DARK)
        c.rect(1, 1, 120, 11, WHITE)
        fill = 1 + round(119 * left / seconds)
        c.rect(1, 1, fill, 11, GREEN)
        label = str(left)
        x = (121 - text_width(label)) // 2
        text(c, x, 3, label, BLACK if left < seconds // 2 else WHITE)
        frames.append(c)
    return gif(frames, delay_cs=100)


def live_results_button():
    c = Canvas(105, 27, GREEN)
    c.rect(0, 0, 105, 1, WHITE)
    c.rect(0, 0, 1, 27, WHITE)
    c.rect(0, 26, 105, 27, DARK)
    c.rect(104, 0, 105, 27, DARK)
    words = "Live Results"
    text(c, (105 - text_width(words)) // 2, 10, words, WHITE)
    return jpeg(c, quality=97)


def tree_icon(kind):
    c = Canvas(16, 22, NONE)
    if kind in ("vertline", "node", "lastnode"):
        c.rect(7, 0, 8, 11 if kind == "lastnode" else 22, GREY)
        if kind != "vertline":
            c.rect(7, 11, 16, 12, GREY)
    elif kind in ("openfolder", "closedfolder"):
        c.rect(1, 6, 7, 8, FOLDER)
        c.rect(1, 8, 15, 17, FOLDER)
        c.rect(1, 17, 15, 18, DARK)
        if kind == "openfolder":
            c.rect(3, 11, 16, 18, (245, 215, 120))
    elif kind == "doc":
        c.rect(3, 3, 13, 19, WHITE)
        for y0, y1 in ((3, 4), (18, 19)):
            c.rect(3, y0, 13, y1, GREY)
        c.rect(3, 3, 4, 19, GREY)
        c.rect(12, 3, 13, 19, GREY)
        for y in (7, 10, 13):
            c.rect(5, y, 11, y + 1, GREY)
    elif kind == "link":
        for k in range(8):
            c.put(4 + k, 15 - k, (40, 80, 160))
            c.put(5 + k, 15 - k, (40, 80, 160))
        c.rect(8, 7, 13, 8, (40, 80, 160))
        c.rect(12, 7, 13, 12, (40, 80, 160))
    return gif([c], transparent=NONE)


def ico(canvas):
    """A 32-bit icon of one picture: its rows bottom up, then an empty mask."""
    w, h = canvas.w, canvas.h
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b = canvas.px[y * w + x]
            pixels += bytes([b, g, r, 0 if (r, g, b) == NONE else 255])
    mask = bytes(((w + 31) // 32) * 4 * h)
    image = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 22) + image


def favicon():
    c = Canvas(16, 16, NONE)
    c.rect(1, 1, 15, 15, GREEN)
    c.rect(1, 1, 15, 2, WHITE)
    c.rect(4, 4, 12, 6, WHITE)   # a T for Tavolux
    c.rect(7, 6, 9, 13, WHITE)
    return ico(c)


def blank():
    return gif([Canvas(1, 1, NONE)], transparent=NONE)


WINDOW_HTML = """<html>
<head><title>Schedule</title></head>
<body bgcolor="#FFD098">
<!-- The schedule tree is written into this frame by the index page's script. -->
</body>
</html>
"""

FRAME_RESULTS = """<html>
<head>
<title>Live Results</title>
<meta http-equiv="refresh" content="0; url=Results.html">
</head>
<body bgcolor="#FFD098"><a href="Results.html">Live Results</a></body>
</html>
"""


def main(folder):
    files = {
        "blank.gif": blank(),
        "Countdown20.gif": countdown(20),
        "LiveResults.jpg": live_results_button(),
        "favicon.ico": favicon(),
        "window.html": WINDOW_HTML.replace("\n", "\r\n").encode("ascii"),
        "Frame_Results.htm": FRAME_RESULTS.replace("\n", "\r\n").encode("ascii"),
    }
    for kind in ("doc", "link", "openfolder", "closedfolder", "vertline", "node", "lastnode"):
        files[kind + ".gif"] = tree_icon(kind)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    print("\n".join(sorted(files)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
