"""Draws every sprite animation strip of the game from simple shapes.

Each drawing function paints one frame: draw(c, anim, frame) on a Canvas of the sprite's frame
size. Strips are the frames side by side, written at every asset scale."""

import math
import os

import content as C
import glyphs
from raster import Canvas, strip, write_png

INK = (38, 28, 52)
WHITE = (250, 246, 236)
CREAM = (244, 226, 190)
RED = (222, 62, 76)
DARK_RED = (150, 34, 52)
PINK = (246, 136, 164)
GOLD = (246, 196, 62)
ORANGE = (240, 140, 52)
YELLOW = (252, 226, 86)
BROWN = (150, 92, 48)
DARK_BROWN = (96, 56, 32)
BLUE = (76, 146, 228)
TEAL = (56, 186, 170)
GREEN = (108, 196, 88)
PURPLE = (142, 94, 212)
DEEP_PURPLE = (66, 40, 104)
SILVER = (210, 214, 226)
GREY = (140, 140, 158)
DARK_GREY = (64, 64, 78)
BLACK = (24, 20, 30)


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_shape(c, cx, cy, s, colour, outline=INK):
    """A heart about 2s wide whose point is s below cy."""
    if outline is not None:
        heart_shape(c, cx, cy, s + 2.5, outline, None)
    c.circle(cx - s / 2, cy - s / 4, s / 2 + 0.4, colour)
    c.circle(cx + s / 2, cy - s / 4, s / 2 + 0.4, colour)
    c.polygon([(cx - s * 0.98, cy - s * 0.12), (cx + s * 0.98, cy - s * 0.12), (cx, cy + s)],
              colour)


def note_shape(c, x, y, size, colour, flag=True):
    """An eighth note whose head centre is at (x, y)."""
    r = size * 0.28
    stem_x = x + r * 0.95
    top = y - size
    c.line([(stem_x, y), (stem_x, top)], size * 0.11, INK)
    c.ellipse(x, y, r + 1.5, r * 0.78 + 1.5, INK)
    c.ellipse(x, y, r, r * 0.78, colour)
    c.line([(stem_x, y - r * 0.4), (stem_x, top)], size * 0.06, colour)
    if flag:
        c.polygon([(stem_x, top), (stem_x + size * 0.32, top + size * 0.28),
                   (stem_x + size * 0.26, top + size * 0.5), (stem_x + size * 0.2, top + size * 0.3),
                   (stem_x, top + size * 0.22)], colour, INK, 1.6)


def block_text(c, text, x, y, cell, colours, shadow=INK):
    """Text in the block letters, one rounded square per cell, letters cycling the colours."""
    for pass_ in (0, 1):
        for i, ch in enumerate(text):
            rows = glyphs.glyph(ch)
            gx = x + i * (glyphs.COLUMNS + 1) * cell
            colour = colours[i % len(colours)]
            for r, row in enumerate(rows):
                for col, v in enumerate(row):
                    if v != "#":
                        continue
                    px, py = gx + col * cell, y + r * cell
                    if pass_ == 0:
                        c.rect(px - cell * 0.3, py - cell * 0.3, cell * 1.6, cell * 1.7, shadow,
                               radius=cell * 0.4)
                    else:
                        c.rect(px, py, cell, cell, colour, radius=cell * 0.2)


def badge(c, fill):
    c.rect(4, 4, 56, 56, fill, radius=12, outline=INK, ow=4)
    c.rect(9, 9, 46, 16, (255, 255, 255, 50), radius=8)


# Sprite 9: the title art.
def title_art(c, anim, frame):
    w, h = c.w, c.h
    c.rect(10, 14, w - 20, h - 28, DEEP_PURPLE, radius=30, outline=INK, ow=6)
    c.rect(22, 26, w - 44, h - 52, (86, 56, 136), radius=22, outline=GOLD, ow=4)
    cell = 7.0
    text = "CLATTERMOOR"
    tw = (len(text) * (glyphs.COLUMNS + 1) - 1) * cell
    block_text(c, text, (w - tw) / 2, 52, cell, [GOLD, PINK, TEAL, ORANGE, SILVER])
    # A staff with notes under the name.
    for i in range(5):
        y = 138 + i * 9
        c.line([(60, y), (w - 60, y)], 1.6, (200, 180, 240))
    for i, (nx, ny, col) in enumerate([(110, 170, PINK), (180, 161, TEAL), (250, 152, GOLD),
                                       (320, 165, ORANGE), (390, 147, GREEN), (460, 158, BLUE)]):
        note_shape(c, nx, ny, 40, col)
    for sx, sy in ((40, 40), (w - 40, 44), (46, h - 44), (w - 46, h - 40)):
        c.polygon(star_points(sx, sy, 13, 5.5), YELLOW, INK, 2)


# Sprite 12: lips, closed (0) and open (1).
def lips(c, anim, frame):
    cx, cy, half = c.w / 2, c.h / 2 + 4, 112.0
    n = 48
    xs = [-1 + 2.0 * i / n for i in range(n + 1)]

    def curve(height, dip=0.0, lift=0.0):
        pts = []
        for x in xs:
            body = max(0.0, 1 - x * x) ** 0.75
            bow = 1 - dip * math.exp(-(x / 0.16) ** 2)
            pts.append((cx + x * half, cy + height * body * bow - lift * (1 - x * x)))
        return pts

    if anim == 0:
        upper = curve(-54, dip=0.3)
        line = curve(4, lift=-2)
        lower = curve(50)
        c.polygon(upper + line[::-1], RED, INK, 4)
        c.polygon(line + lower[::-1], (236, 84, 100), INK, 4)
        c.line(line, 3, DARK_RED)
        c.ellipse(cx - 30, cy + 26, 22, 7, (255, 255, 255, 90))
    else:
        upper = curve(-62, dip=0.3)
        upper_in = curve(-20)
        lower_in = curve(34)
        lower = curve(66)
        c.polygon(upper_in + lower_in[::-1], (70, 16, 36), INK, 3)
        teeth = curve(-8)
        c.polygon(upper_in + teeth[::-1], WHITE)
        c.ellipse(cx, cy + 26, 46, 14, PINK)
        c.polygon(upper + upper_in[::-1], RED, INK, 4)
        c.polygon(lower_in + lower[::-1], (236, 84, 100), INK, 4)
        c.ellipse(cx - 34, cy + 50, 22, 6, (255, 255, 255, 90))


def curtain(c, x0, x1, top, bottom, colour):
    c.rect(x0, top, x1 - x0, bottom - top, colour)
    folds = max(2, int((x1 - x0) / 26))
    for i in range(1, folds):
        x = x0 + (x1 - x0) * i / folds
        c.line([(x, top + 4), (x, bottom - 4)], 5, (0, 0, 0, 60))
        c.line([(x + 6, top + 4), (x + 6, bottom - 4)], 2.5, (255, 255, 255, 40))


def mini_drum(c, x, y):
    c.rect(x - 18, y - 10, 36, 24, RED, outline=INK, ow=2.5)
    c.ellipse(x, y - 10, 18, 6, CREAM, INK, 2.5)


def mini_bell(c, x, y):
    c.polygon([(x - 8, y - 16), (x + 8, y - 16), (x + 16, y + 14), (x - 16, y + 14)], SILVER,
              INK, 2.5)


def mini_guitar(c, x, y):
    c.line([(x + 4, y - 4), (x + 20, y - 26)], 5, DARK_BROWN)
    c.circle(x - 4, y + 6, 13, ORANGE, INK, 2.5)
    c.circle(x + 4, y - 4, 9, ORANGE, INK, 2.5)
    c.circle(x - 3, y + 4, 4, INK)


def mini_piano(c, x, y):
    c.rect(x - 22, y - 16, 44, 30, DARK_BROWN, radius=3, outline=INK, ow=2.5)
    c.rect(x - 18, y, 36, 10, WHITE)
    for i in range(5):
        c.rect(x - 16 + i * 7, y, 3.5, 6, INK)


def mini_banana(c, x, y):
    pts = [(x - 20 + 40 * t, y - 8 + 18 * math.sin(math.pi * t)) for t in (i / 10 for i in range(11))]
    inner = [(x - 16 + 32 * t, y - 8 + 8 * math.sin(math.pi * t)) for t in (i / 10 for i in range(11))]
    c.polygon(pts + inner[::-1], YELLOW, INK, 2.5)


def mini_lips(c, x, y):
    c.ellipse(x, y, 18, 9, RED, INK, 2.5)
    c.line([(x - 16, y), (x + 16, y)], 2, DARK_RED)


# Sprite 14: the FINAL stage, curtains closed (0) and open with lights (1, two frames).
def stage(c, anim, frame):
    w, h = c.w, c.h
    c.rect(6, 6, w - 12, h - 12, (48, 26, 60), radius=16, outline=INK, ow=6)
    inner = (40, 40, w - 40, h - 70)
    c.rect(inner[0], inner[1], inner[2] - inner[0], inner[3] - inner[1], (28, 20, 44))
    c.rect(20, h - 76, w - 40, 50, BROWN, outline=INK, ow=4)
    for i in range(1, 8):
        x = 20 + (w - 40) * i / 8
        c.line([(x, h - 74), (x, h - 28)], 2, DARK_BROWN)
    if anim == 0:
        mid = w / 2
        curtain(c, inner[0], mid, inner[1], inner[3], RED)
        curtain(c, mid, inner[2], inner[1], inner[3], RED)
        c.line([(mid, inner[1]), (mid, inner[3])], 3, DARK_RED)
        c.rect(mid - 70, 130, 140, 44, GOLD, radius=10, outline=INK, ow=3)
        block_text(c, "FINAL", mid - 58, 140, 3.8, [INK])
    else:
        beams = [(YELLOW, PINK), (PINK, TEAL)][frame]
        for i, bx in enumerate((130, w / 2, w - 130)):
            colour = beams[i % 2] + (70,)
            c.polygon([(bx - 14, inner[1]), (bx + 14, inner[1]), (bx + 80, inner[3]),
                       (bx - 80, inner[3])], colour)
        curtain(c, inner[0], inner[0] + 60, inner[1], inner[3], RED)
        curtain(c, inner[2] - 60, inner[2], inner[1], inner[3], RED)
        floor = inner[3] - 30
        for i, fn in enumerate((mini_drum, mini_bell, mini_guitar, mini_piano, mini_banana,
                                mini_lips)):
            fn(c, 130 + i * 60, floor - (14 if i % 2 else 0))
        for sx, sy in ((150, 90), (w - 150, 80), (w / 2, 70)):
            s = 12 if frame == 0 else 9
            c.polygon(star_points(sx, sy, s, s * 0.42), YELLOW, INK, 2)
    c.rect(20, 18, w - 40, 22, GOLD, radius=8, outline=INK, ow=3)


# Sprite 16: the heart marker; animation 1 beats over two frames.
def heart(c, anim, frame):
    s = 18.5 if frame == 0 else 20.5
    heart_shape(c, 24, 21, s, RED)
    c.ellipse(24 - s * 0.55, 21 - s * 0.45, s * 0.2, s * 0.13, (255, 255, 255, 170))


# Sprite 19: a drum with crossed sticks.
def drum(c, anim, frame):
    cx, top, bottom, rx, ry = 120, 100, 200, 94, 30
    c.ellipse(cx, bottom, rx, ry, DARK_RED, INK, 5)
    c.ellipse(cx, bottom - 4, rx - 2, ry - 2, None, GOLD, 6)
    c.rect(cx - rx, top, 2 * rx, bottom - top - 4, RED)
    c.line([(cx - rx, top), (cx - rx, bottom)], 5, INK)
    c.line([(cx + rx, top), (cx + rx, bottom)], 5, INK)
    for i in range(7):
        x = cx - rx + 12 + i * (2 * rx - 24) / 6
        c.line([(x, top + 8), (x, bottom + ry * math.sin(math.acos((x - cx) / rx)) - 6)], 4,
               SILVER)
    c.ellipse(cx, top, rx, ry, CREAM, INK, 5)
    c.ellipse(cx, top, rx - 8, ry - 6, None, GOLD, 4)
    for x0, y0, x1, y1 in ((34, 16, 150, 92), (206, 16, 90, 92)):
        c.line([(x0, y0), (x1, y1)], 9, INK)
        c.line([(x0, y0), (x1, y1)], 5, (214, 170, 112))
        c.circle(x1, y1, 6, CREAM, INK, 2.5)


# Sprite 21: a cowbell.
def cowbell(c, anim, frame):
    c.arc(90, 44, 24, 180, 360, 9, INK)
    c.arc(90, 44, 24, 180, 360, 5, GREY)
    body = [(60, 50), (120, 50), (160, 188), (20, 188)]
    c.polygon(body, SILVER, INK, 5)
    c.polygon([(104, 50), (120, 50), (160, 188), (134, 188)], (170, 174, 190))
    c.line([(72, 64), (44, 170)], 7, (255, 255, 255, 150))
    c.ellipse(90, 188, 70, 16, DARK_GREY, INK, 5)
    c.ellipse(90, 192, 56, 9, BLACK)
    c.line(body + [body[0]], 5, INK)


# Sprite 23: an upright piano.
def piano(c, anim, frame):
    c.rect(20, 24, 260, 170, BROWN, radius=14, outline=INK, ow=5)
    c.rect(36, 38, 228, 60, DARK_BROWN, radius=8)
    c.rect(110, 46, 80, 44, WHITE, radius=3, outline=INK, ow=2.5)
    for i in range(3):
        c.line([(118, 56 + i * 11), (182, 56 + i * 11)], 1.5, GREY)
    note_shape(c, 138, 80, 22, INK, flag=False)
    note_shape(c, 162, 74, 22, INK, flag=False)
    keys_top, keys_h = 116, 52
    c.rect(30, keys_top, 240, keys_h, WHITE, outline=INK, ow=3)
    n = 14
    kw = 240 / n
    for i in range(1, n):
        c.line([(30 + i * kw, keys_top), (30 + i * kw, keys_top + keys_h)], 1.8, GREY)
    for i in range(n - 1):
        if i % 7 in (2, 6):
            continue
        c.rect(30 + (i + 1) * kw - kw * 0.32, keys_top, kw * 0.64, keys_h * 0.6, BLACK)
    c.rect(30, 176, 26, 36, DARK_BROWN, outline=INK, ow=3)
    c.rect(244, 176, 26, 36, DARK_BROWN, outline=INK, ow=3)


# Sprite 25: drum lane icons: hi-hat (0), kick (1), snare (2).
def drum_lanes(c, anim, frame):
    badge(c, [TEAL, ORANGE, PURPLE][anim])
    if anim == 0:
        c.line([(32, 24), (32, 54)], 3, INK)
        c.ellipse(32, 30, 20, 5, GOLD, INK, 2.5)
        c.ellipse(32, 22, 20, 5, YELLOW, INK, 2.5)
    elif anim == 1:
        c.circle(32, 30, 19, CREAM, INK, 3)
        c.circle(32, 30, 12, None, RED, 3)
        c.line([(32, 48), (32, 56)], 4, INK)
        c.rect(22, 53, 20, 5, DARK_GREY, radius=2)
    else:
        c.ellipse(32, 46, 20, 6, RED, INK, 2.5)
        c.rect(12, 36, 40, 10, RED)
        c.ellipse(32, 36, 20, 6, CREAM, INK, 2.5)
        c.line([(16, 14), (36, 34)], 4, (214, 170, 112))
        c.line([(48, 14), (28, 34)], 4, (214, 170, 112))


# Sprite 27: a grinning banana.
def banana(c, anim, frame):
    n = 40
    outer, inner = [], []
    for i in range(n + 1):
        t = i / n
        a = math.radians(200 + 140 * t)
        thick = 26 * math.sin(math.pi * t) ** 0.7 + 4
        x, y = 130 + 112 * math.cos(a), 22 - 130 * math.sin(a) * 0.9
        outer.append((x, y + thick))
        inner.append((x, y - thick * 0.5))
    c.polygon(outer + inner[::-1], YELLOW, INK, 5)
    c.polygon([(p[0], p[1] + 2) for p in inner[8:33]] + [(p[0], p[1] - 8) for p in inner[32:7:-1]],
              (255, 246, 170))
    c.circle(outer[0][0] + 4, (outer[0][1] + inner[0][1]) / 2, 7, DARK_BROWN, INK, 2.5)
    c.circle(outer[-1][0] - 4, (outer[-1][1] + inner[-1][1]) / 2, 7, DARK_BROWN, INK, 2.5)
    for ex in (104, 152):
        c.ellipse(ex, 108, 9, 12, WHITE, INK, 2.5)
        c.circle(ex + 2, 110, 5, INK)
    c.arc(128, 118, 22, 20, 160, 4, INK)


# Sprite 29: guitar lane icons: plain inlay (0), pick (1), tuning peg (2).
def guitar_lanes(c, anim, frame):
    badge(c, [BROWN, GOLD, DARK_BROWN][anim])
    if anim == 0:
        c.circle(32, 32, 9, CREAM, INK, 2.5)
    elif anim == 1:
        c.polygon([(16, 18), (48, 18), (32, 52)], ORANGE, INK, 3.5)
        c.circle(32, 27, 5, (255, 255, 255, 120))
    else:
        c.rect(22, 14, 20, 38, CREAM, radius=8, outline=INK, ow=3)
        for y in (22, 34, 46):
            c.circle(32, y, 4, SILVER, INK, 2)
            c.line([(14, y), (22, y)], 3, SILVER)


def bell_icon(c, cx, base, size):
    top = base - size * 1.6
    c.circle(cx, top - 2, size * 0.22, GOLD, INK, 2)
    c.polygon([(cx - size * 0.45, top), (cx + size * 0.45, top), (cx + size, base),
               (cx - size, base)], SILVER, INK, 2.5)
    c.ellipse(cx, base, size, size * 0.22, DARK_GREY, INK, 2)


# Sprite 31: cowbell lane icons: big bell (0), middle bell (1), small bell (2).
def bell_lanes(c, anim, frame):
    badge(c, [RED, ORANGE, YELLOW][anim])
    bell_icon(c, 32, 48, [18, 14, 10][anim])


# Sprite 33: a spinning record.
def record(c, anim, frame):
    cx = cy = 110
    c.circle(cx, cy, 104, BLACK, INK, 4)
    for r in range(44, 100, 7):
        c.circle(cx, cy, r, None, (52, 50, 64), 1.6)
    c.arc(cx, cy, 86, 200, 250, 6, (110, 110, 130))
    c.arc(cx, cy, 70, 20, 70, 5, (110, 110, 130))
    c.circle(cx, cy, 38, RED, INK, 3)
    c.pie(cx, cy, 38, 270, 360, GOLD)
    c.pie(cx, cy, 38, 90, 180, GOLD)
    c.circle(cx, cy, 6, (28, 20, 44), INK, 2)


# Sprite 35: piano lane icons: a note low (0), middle (1) and high (2) on a staff.
def piano_lanes(c, anim, frame):
    badge(c, [BLUE, TEAL, GREEN][anim])
    for i in range(5):
        c.line([(12, 18 + i * 7), (52, 18 + i * 7)], 1.5, INK)
    y = [52, 42, 35][anim]
    if anim == 0:
        c.line([(22, 52), (42, 52)], 1.5, INK)
    note_shape(c, 30, y, 26, WHITE, flag=False)


# Sprite 37: a star, dim (0) and twinkling (1).
def star(c, anim, frame):
    if anim == 0:
        c.polygon(star_points(24, 25, 19, 8), (200, 190, 150), INK, 2.5)
    else:
        r = [20, 16][frame]
        c.polygon(star_points(24, 25, r, r * 0.42), YELLOW, INK, 2.5)
        c.circle(19, 20, 3, WHITE)


# Sprite 39: the note left behind by every hit.
def note(c, anim, frame):
    note_shape(c, 12, 38, 34, GOLD)


# Sprite 44: a loudspeaker.
def speaker(c, anim, frame):
    c.rect(6, 4, 52, 72, DARK_GREY, radius=8, outline=INK, ow=3.5)
    c.circle(32, 24, 12, GREY, INK, 2.5)
    c.circle(32, 24, 5, INK)
    c.circle(32, 54, 17, GREY, INK, 2.5)
    c.circle(32, 54, 7, INK)


# Sprite 46: a microphone.
def microphone(c, anim, frame):
    c.rect(14, 36, 12, 54, DARK_GREY, radius=5, outline=INK, ow=3)
    c.circle(20, 20, 16, SILVER, INK, 3)
    for d in (-8, 0, 8):
        c.line([(20 + d, 8), (20 + d, 32)], 1.5, GREY)
        c.line([(8, 20 + d), (32, 20 + d)], 1.5, GREY)


# Sprite 48: a spotlight with its beam.
def spotlight(c, anim, frame):
    c.polygon([(40, 34), (56, 30), (92, 92), (8, 92)], YELLOW + (90,))
    c.rect(30, 10, 36, 26, DARK_GREY, radius=6, outline=INK, ow=3)
    c.ellipse(48, 36, 18, 5, YELLOW, INK, 2)
    c.line([(48, 4), (48, 10)], 3, INK)


# Sprite 53: two beamed notes.
def twin_notes(c, anim, frame):
    c.polygon([(22, 10), (50, 4), (50, 12), (22, 18)], INK)
    for x, y in ((14, 52), (42, 46)):
        c.line([(x + 7, y), (x + 7, y - 40)], 4, INK)
        c.ellipse(x, y, 9, 7, PINK, INK, 2.5)


# Sprite 58: a tambourine.
def tambourine(c, anim, frame):
    c.circle(36, 36, 30, CREAM, INK, 4)
    c.circle(36, 36, 24, None, (214, 170, 112), 4)
    for i in range(6):
        a = math.radians(i * 60)
        c.ellipse(36 + 30 * math.cos(a), 36 + 30 * math.sin(a), 6, 4, GOLD, INK, 2)


# Sprite 63: a lamp, off (0) and on (1).
def lamp(c, anim, frame):
    if anim == 1:
        c.circle(24, 24, 22, YELLOW + (80,))
    c.circle(24, 24, 16, YELLOW if anim else (190, 190, 200), INK, 3)
    c.rect(16, 38, 16, 18, GREY, radius=3, outline=INK, ow=3)
    for y in (44, 50):
        c.line([(16, y), (32, y)], 2, INK)


# Sprite 65: equalizer bars, still (0) and dancing (1, four frames).
def equalizer(c, anim, frame):
    c.rect(4, 4, 56, 56, BLACK, radius=8, outline=INK, ow=3)
    heights = [[20, 32, 26, 14], [34, 18, 40, 24], [14, 42, 22, 36], [28, 24, 34, 40],
               [40, 30, 16, 28]][0 if anim == 0 else frame + 1]
    for i, hgt in enumerate(heights):
        x = 10 + i * 12
        colour = [GREEN, YELLOW, ORANGE, RED][i]
        c.rect(x, 54 - hgt, 8, hgt, colour, radius=2)


# Sprite 73: a metronome, arm left (0) and right (1).
def metronome(c, anim, frame):
    c.polygon([(16, 6), (32, 6), (44, 76), (4, 76)], BROWN, INK, 3)
    c.polygon([(18, 30), (30, 30), (36, 70), (12, 70)], CREAM)
    tip = (10, 14) if anim == 0 else (38, 14)
    c.line([(24, 66), tip], 3, INK)
    c.rect(tip[0] - 4 + (24 - tip[0]) * 0.35, 28, 8, 8, GOLD, radius=2, outline=INK, ow=1.5)


# Sprite 78: a sun.
def sun(c, anim, frame):
    for i in range(12):
        a = math.radians(i * 30)
        c.line([(32 + 20 * math.cos(a), 32 + 20 * math.sin(a)),
                (32 + 29 * math.cos(a), 32 + 29 * math.sin(a))], 4, ORANGE)
    c.circle(32, 32, 18, YELLOW, INK, 3)
    c.arc(32, 34, 9, 20, 160, 2.5, INK)
    c.circle(26, 28, 2.5, INK)
    c.circle(38, 28, 2.5, INK)


DRAW = {
    9: title_art, 12: lips, 14: stage, 16: heart, 19: drum, 21: cowbell, 23: piano,
    25: drum_lanes, 27: banana, 29: guitar_lanes, 31: bell_lanes, 33: record, 35: piano_lanes,
    37: star, 39: note, 44: speaker, 46: microphone, 48: spotlight, 53: twin_notes,
    58: tambourine, 63: lamp, 65: equalizer, 73: metronome, 78: sun,
}


def strip_pixels(sprite, anim_id, scale):
    anim = sprite.anims[anim_id]
    frames = []
    for f in range(anim.frames):
        c = Canvas(sprite.w, sprite.h, scale)
        DRAW[sprite.id](c, anim_id, f)
        frames.append(c.pixels())
    return strip(frames)


# The on-screen joystick's default ring (128 pixels wide at 1x) and knob (64), in the data folder
# under the names the engine asks for at each asset scale.
JOYSTICK_SCALES = [(".png", 1.0), ("@1.5x.png", 1.5), ("@2x.png", 2.0), ("@4x.png", 4.0)]


def joystick_images(game_dir):
    out = os.path.join(game_dir, "assets", "data")
    os.makedirs(out, exist_ok=True)
    for suffix, scale in JOYSTICK_SCALES:
        ring = Canvas(128, 128, scale)
        ring.circle(64, 64, 60, (250, 246, 236, 60), outline=(250, 246, 236, 200), ow=6)
        write_png(os.path.join(out, "outer-joystick" + suffix), ring.pixels())
        knob = Canvas(64, 64, scale)
        knob.circle(32, 32, 29, (250, 246, 236, 170), outline=INK, ow=4)
        write_png(os.path.join(out, "inner-joystick" + suffix), knob.pixels())


def generate(game_dir):
    joystick_images(game_dir)
    for folder, scale in C.SCALES:
        out = os.path.join(game_dir, "assets", "graphics", folder)
        os.makedirs(out, exist_ok=True)
        for sprite in C.SPRITES:
            for anim_id in sorted(sprite.anims):
                write_png(os.path.join(out, "sprite-%d-%d.png" % (sprite.id, anim_id)),
                          strip_pixels(sprite, anim_id, scale))
