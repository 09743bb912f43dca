"""Drawing in logical pixels at any asset scale, with supersampled edges, and a PNG writer whose
output depends only on the pixels (no time stamps or encoder metadata)."""

import struct
import zlib

import numpy as np
from PIL import Image, ImageDraw

# Supersampling per asset scale: the drawing runs at about 8 or 9 image pixels per logical pixel
# and is averaged down to the asset scale.
SUPERSAMPLE = {1.0: 8, 1.5: 6, 2.0: 4, 3.0: 3, 4.0: 2}


def rgba(colour, alpha=255):
    if len(colour) == 4:
        return tuple(colour)
    return tuple(colour) + (alpha,)


class Canvas:
    """A transparent picture of w x h logical pixels drawn at `scale` image pixels per logical
    pixel. Shapes take logical coordinates; colours are (r, g, b) or (r, g, b, a)."""

    def __init__(self, w, h, scale):
        self.w, self.h, self.scale = w, h, scale
        self.ss = SUPERSAMPLE[scale]
        self.k = scale * self.ss
        self.img = Image.new("RGBA", (self.px(w), self.px(h)), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.img)
        self.ox, self.oy = 0.0, 0.0

    def px(self, v):
        return int(round(v * self.k))

    def pt(self, x, y):
        return (self.px(x + self.ox), self.px(y + self.oy))

    def offset(self, dx, dy):
        """Moves the origin of later shapes (returns the old one for restoring)."""
        old = (self.ox, self.oy)
        self.ox += dx
        self.oy += dy
        return old

    def restore(self, old):
        self.ox, self.oy = old

    def _target(self, colour):
        """Opaque shapes are drawn straight in; translucent ones on a layer blended over."""
        c = rgba(colour)
        if c[3] == 255:
            return self.draw, None, c
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        return ImageDraw.Draw(layer), layer, c

    def _blend(self, layer):
        if layer is not None:
            self.img.alpha_composite(layer)

    def rect(self, x, y, w, h, colour, radius=0, outline=None, ow=3):
        d, layer, c = self._target(colour)
        box = [self.pt(x, y), self.pt(x + w, y + h)]
        if radius > 0:
            d.rounded_rectangle(box, radius=self.px(radius), fill=c)
        else:
            d.rectangle(box, fill=c)
        self._blend(layer)
        if outline is not None:
            d, layer, c = self._target(outline)
            e = ow / 2.0
            box = [self.pt(x - e, y - e), self.pt(x + w + e, y + h + e)]
            d.rounded_rectangle(box, radius=self.px(radius + e) if radius > 0 else 0,
                                outline=c, width=max(1, self.px(ow)))
            self._blend(layer)

    def ellipse(self, cx, cy, rx, ry, colour, outline=None, ow=3):
        if colour is not None:
            d, layer, c = self._target(colour)
            d.ellipse([self.pt(cx - rx, cy - ry), self.pt(cx + rx, cy + ry)], fill=c)
            self._blend(layer)
        if outline is not None:
            e = ow / 2.0
            d, layer, c = self._target(outline)
            d.ellipse([self.pt(cx - rx - e, cy - ry - e), self.pt(cx + rx + e, cy + ry + e)],
                      outline=c, width=max(1, self.px(ow)))
            self._blend(layer)

    def circle(self, cx, cy, r, colour, outline=None, ow=3):
        self.ellipse(cx, cy, r, r, colour, outline, ow)

    def polygon(self, points, colour, outline=None, ow=3):
        d, layer, c = self._target(colour)
        d.polygon([self.pt(x, y) for x, y in points], fill=c)
        self._blend(layer)
        if outline is not None:
            self.line(list(points) + [points[0], points[1]], ow, outline)

    def line(self, points, width, colour, round_ends=True):
        d, layer, c = self._target(colour)
        pts = [self.pt(x, y) for x, y in points]
        d.line(pts, fill=c, width=max(1, self.px(width)), joint="curve")
        if round_ends:
            r = width / 2.0
            for x, y in (points[0], points[-1]):
                d.ellipse([self.pt(x - r, y - r), self.pt(x + r, y + r)], fill=c)
        self._blend(layer)

    def arc(self, cx, cy, r, start, end, width, colour):
        """An arc of a circle, angles in degrees clockwise from the positive x axis."""
        d, layer, c = self._target(colour)
        e = width / 2.0
        d.arc([self.pt(cx - r - e, cy - r - e), self.pt(cx + r + e, cy + r + e)], start, end,
              fill=c, width=max(1, self.px(width)))
        self._blend(layer)

    def pie(self, cx, cy, r, start, end, colour):
        d, layer, c = self._target(colour)
        d.pieslice([self.pt(cx - r, cy - r), self.pt(cx + r, cy + r)], start, end, fill=c)
        self._blend(layer)

    def pixels(self):
        """The picture at its asset scale: RGBA uint8 array of the box-averaged supersamples,
        averaged with premultiplied alpha so that edges keep their colour."""
        a = np.asarray(self.img, dtype=np.float64) / 255.0
        alpha = a[..., 3:4]
        premul = np.concatenate([a[..., :3] * alpha, alpha], axis=2)
        s = self.ss
        h, w = premul.shape[0] // s, premul.shape[1] // s
        premul = premul[:h * s, :w * s].reshape(h, s, w, s, 4).mean(axis=(1, 3))
        out_alpha = premul[..., 3:4]
        safe = np.where(out_alpha > 0, out_alpha, 1.0)
        colour = np.where(out_alpha > 0, premul[..., :3] / safe, 0.0)
        result = np.concatenate([colour, out_alpha], axis=2)
        return np.clip(np.round(result * 255.0), 0, 255).astype(np.uint8)


def strip(frames):
    """Lays equally sized RGBA frames side by side."""
    return np.concatenate(frames, axis=1)


def _paeth(a, b, c):
    p = a.astype(np.int16) + b - c
    pa, pb, pc = np.abs(p - a), np.abs(p - b), np.abs(p - c)
    return np.where((pa <= pb) & (pa <= pc), a, np.where(pb <= pc, b, c)).astype(np.uint8)


def png_bytes(pixels):
    """PNG (8-bit RGBA) of an h x w x 4 uint8 array. Each row gets the filter whose output has
    the smallest sum of magnitudes; the stream is compressed at zlib's best level."""
    h, w, _ = pixels.shape
    bpp = 4
    rows = []
    prev = np.zeros(w * bpp, dtype=np.uint8)
    for y in range(h):
        cur = pixels[y].reshape(-1)
        left = np.concatenate([np.zeros(bpp, dtype=np.uint8), cur[:-bpp]])
        upleft = np.concatenate([np.zeros(bpp, dtype=np.uint8), prev[:-bpp]])
        candidates = [
            cur,
            cur - left,
            cur - prev,
            cur - ((left.astype(np.uint16) + prev) // 2).astype(np.uint8),
            cur - _paeth(left, prev, upleft),
        ]
        costs = [int(np.abs(c.astype(np.int8).astype(np.int32)).sum()) for c in candidates]
        best = costs.index(min(costs))
        rows.append(bytes([best]) + candidates[best].astype(np.uint8).tobytes())
        prev = cur
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_png(path, pixels):
    with open(path, "wb") as f:
        f.write(png_bytes(pixels))
