"""Bitmap fonts in the AngelCode BMFont XML form with their glyph sheets, for printable ASCII.

Font 17 (title and credits): block letters of 3 px cells, cream with a dark outline, one sheet and
description per asset scale. The engine's default font: plain 1 px cells at 1x, drawn scaled."""

import os

import numpy as np

import content as C
import glyphs
from raster import Canvas, write_png

COLUMNS_PER_ROW = 16
GAP = 2  # sheet pixels between glyph boxes, so that smoothing never bleeds into a neighbour


class Style:
    def __init__(self, cell, outline, fill, ink):
        self.cell = cell
        self.outline = outline
        self.fill = fill
        self.ink = ink

    @property
    def box(self):
        """Logical size of one glyph box: the 5 x 9 cells plus the outline on each side."""
        return (glyphs.COLUMNS * self.cell + 2 * self.outline,
                glyphs.ROWS * self.cell + 2 * self.outline)

    @property
    def advance(self):
        return (glyphs.COLUMNS + 1) * self.cell


TITLE = Style(cell=3, outline=1.5, fill=(252, 244, 222), ink=(34, 24, 44))
DEFAULT = Style(cell=1, outline=0, fill=(255, 255, 255), ink=None)


def glyph_pixels(ch, style, scale):
    w, h = style.box
    c = Canvas(w, h, scale)
    cells = [(col, row) for row, line in enumerate(glyphs.glyph(ch))
             for col, v in enumerate(line) if v == "#"]
    o, s = style.outline, style.cell
    if style.ink is not None:
        for col, row in cells:
            c.rect(col * s, row * s, s + 2 * o, s + 2 * o, style.ink, radius=o)
    for col, row in cells:
        c.rect(o + col * s, o + row * s, s, s, style.fill)
    return c.pixels()


def sheet(style, scale):
    """The glyph sheet (RGBA array) and the char records (id, x, y, width, height, xadvance)."""
    chars = glyphs.printable()
    pics = [glyph_pixels(ch, style, scale) for ch in chars]
    gh, gw, _ = pics[0].shape
    rows = (len(chars) + COLUMNS_PER_ROW - 1) // COLUMNS_PER_ROW
    out = np.zeros((GAP + rows * (gh + GAP), GAP + COLUMNS_PER_ROW * (gw + GAP), 4), np.uint8)
    records = []
    advance = int(round(style.advance * scale))
    for i, (ch, pic) in enumerate(zip(chars, pics)):
        x = GAP + (i % COLUMNS_PER_ROW) * (gw + GAP)
        y = GAP + (i // COLUMNS_PER_ROW) * (gh + GAP)
        out[y:y + gh, x:x + gw] = pic
        records.append((ord(ch), x, y, gw, gh, max(advance, gw)))
    return out, records


def description(face, page_file, size, records, sheet_w, sheet_h):
    line_height = max(r[4] for r in records)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<font>",
             '  <info face="%s" size="%d" bold="0" italic="0" charset="" unicode="1" '
             'stretchH="100" smooth="1" aa="1" padding="0,0,0,0" spacing="%d,%d"/>'
             % (face, size, GAP, GAP),
             '  <common lineHeight="%d" base="%d" scaleW="%d" scaleH="%d" pages="1" packed="0"/>'
             % (line_height, line_height, sheet_w, sheet_h),
             '  <pages>', '    <page id="0" file="%s"/>' % page_file, '  </pages>',
             '  <chars count="%d">' % len(records)]
    for cid, x, y, w, h, adv in records:
        lines.append('    <char id="%d" x="%d" y="%d" width="%d" height="%d" xoffset="0" '
                     'yoffset="0" xadvance="%d" page="0" chnl="15"/>' % (cid, x, y, w, h, adv))
    lines += ["  </chars>", "</font>"]
    return "\n".join(lines) + "\n"


def write_font(folder, stem, face, style, scale):
    pixels, records = sheet(style, scale)
    write_png(os.path.join(folder, stem + ".png"), pixels)
    text = description(face, stem + ".png", int(round(style.box[1] * scale)), records,
                       pixels.shape[1], pixels.shape[0])
    with open(os.path.join(folder, stem + ".fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def generate(game_dir):
    graphics = os.path.join(game_dir, "assets", "graphics")
    os.makedirs(graphics, exist_ok=True)
    write_font(graphics, "default-font", "Clatter Small", DEFAULT, 1.0)
    for folder, scale in C.SCALES:
        out = os.path.join(graphics, folder)
        os.makedirs(out, exist_ok=True)
        write_font(out, "font-%d" % C.FONT_ID, "Clatter Blocks", TITLE, scale)
