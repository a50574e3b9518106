"""Supersampled drawing surface: shapes are drawn large and averaged down, so edges are smooth
and the result depends only on the drawing calls (no randomness, no clock)."""

import math

from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 4

# Every line icon uses this stroke, in design pixels, so the set reads as one family.
STROKE = 5.0


class Canvas:
    """A picture of w x h design pixels; coordinates are floats, y grows downwards."""

    def __init__(self, width, height, background=(0, 0, 0, 0), supersample=SUPERSAMPLE):
        self.width = width
        self.height = height
        self.ss = supersample
        self.image = Image.new("RGBA", (width * supersample, height * supersample), _rgba(background))
        self.draw = ImageDraw.Draw(self.image)

    def _s(self, value):
        return value * self.ss

    def _box(self, x0, y0, x1, y1):
        return [round(self._s(x0)), round(self._s(y0)), round(self._s(x1)) - 1, round(self._s(y1)) - 1]

    def rect(self, x0, y0, x1, y1, fill, radius=0.0, corners=None):
        """Filled rectangle; corners is (top-left, top-right, bottom-right, bottom-left) flags."""
        box = self._box(x0, y0, x1, y1)
        if radius <= 0:
            self.draw.rectangle(box, fill=_rgba(fill))
            return
        self.draw.rounded_rectangle(box, radius=round(self._s(radius)), fill=_rgba(fill))
        # Square corners are filled back in, one quadrant of the radius each.
        square = [not flag for flag in corners] if corners else [False] * 4
        r = radius
        quadrants = [(x0, y0), (x1 - r, y0), (x1 - r, y1 - r), (x0, y1 - r)]
        for is_square, (qx, qy) in zip(square, quadrants):
            if is_square:
                self.draw.rectangle(self._box(qx, qy, qx + r, qy + r), fill=_rgba(fill))

    def framed_rect(self, x0, y0, x1, y1, fill, border, border_width, radius=0.0, corners=None, sides=None):
        """A rectangle with a border on the chosen sides (left, top, right, bottom)."""
        self.rect(x0, y0, x1, y1, border, radius, corners)
        left, top, right, bottom = sides if sides else (True, True, True, True)
        inner = (
            x0 + (border_width if left else 0),
            y0 + (border_width if top else 0),
            x1 - (border_width if right else 0),
            y1 - (border_width if bottom else 0),
        )
        self.rect(*inner, fill, max(0.0, radius - border_width), corners)

    def circle(self, cx, cy, r, fill):
        self.draw.ellipse(self._box(cx - r, cy - r, cx + r, cy + r), fill=_rgba(fill))

    def ring(self, cx, cy, r, width, colour):
        """A circle outline whose stroke is centred on radius r."""
        outer = r + width / 2
        inner = r - width / 2
        self.draw.ellipse(
            self._box(cx - outer, cy - outer, cx + outer, cy + outer),
            outline=_rgba(colour),
            width=max(1, round(self._s(outer - inner))),
        )

    def polygon(self, points, fill):
        self.draw.polygon([(self._s(x), self._s(y)) for x, y in points], fill=_rgba(fill))

    def stroke(self, points, colour, width=STROKE, closed=False):
        """A polyline with round caps and joins."""
        pts = list(points) + ([points[0]] if closed else [])
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            self._segment(xa, ya, xb, yb, width, colour)
        for x, y in pts:
            self.circle(x, y, width / 2, colour)

    def _segment(self, xa, ya, xb, yb, width, colour):
        length = math.hypot(xb - xa, yb - ya)
        if length == 0:
            return
        nx = -(yb - ya) / length * width / 2
        ny = (xb - xa) / length * width / 2
        self.polygon([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)], colour)

    def arc(self, cx, cy, r, start, end, colour, width=STROKE, caps=True):
        """An arc from start to end degrees (clockwise from 3 o'clock), stroke centred on r."""
        steps = max(8, int(abs(end - start) / 3))
        pts = []
        for i in range(steps + 1):
            angle = math.radians(start + (end - start) * i / steps)
            pts.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            self._segment(xa, ya, xb, yb, width, colour)
        inner = pts if caps else pts[1:-1]
        for x, y in inner:
            self.circle(x, y, width / 2, colour)

    def text(self, x, y, content, font, size, colour, anchor="mm"):
        font = ImageFont.truetype(font.path, round(self._s(size)), index=font.index)
        self.draw.text((self._s(x), self._s(y)), content, font=font, fill=_rgba(colour), anchor=anchor)

    def text_width(self, content, font, size):
        font = ImageFont.truetype(font.path, round(self._s(size)), index=font.index)
        return font.getlength(content) / self.ss

    def paste(self, other, x, y):
        """Composites another canvas (same supersampling) with its top-left corner at (x, y)."""
        self.image.alpha_composite(other.image, (round(self._s(x)), round(self._s(y))))

    def result(self):
        """The picture at its real size; averaging runs on premultiplied colour so edges keep their hue."""
        if self.ss == 1:
            return self.image.copy()
        small = self.image.convert("RGBa").resize((self.width, self.height), Image.BOX)
        return small.convert("RGBA")


def vertical_gradient(width, height, top, bottom):
    """An opaque top-to-bottom blend, computed row by row (exact, no supersampling needed)."""
    rows = bytearray()
    for y in range(height):
        t = y / (height - 1) if height > 1 else 0.0
        rows += bytes(round(a + (b - a) * t) for a, b in zip(top, bottom))
    column = Image.frombytes("RGB", (1, height), bytes(rows))
    return column.resize((width, height), Image.NEAREST).convert("RGBA")


def add_glow(image, cx, cy, radius, colour, strength):
    """Lays a soft round light (strongest in the middle, gone at the radius) over an RGBA image."""
    # The stock gradient holds 181 at the middle of each edge: that is the radius.
    falloff = Image.radial_gradient("L").point(lambda v: round(strength * max(0.0, 1 - v / 181) ** 2))
    size = 2 * radius
    alpha = falloff.resize((size, size), Image.BICUBIC)
    glow = Image.new("RGBA", (size, size), tuple(colour[:3]) + (0,))
    glow.putalpha(alpha)
    left, top = cx - radius, cy - radius
    crop = (max(0, -left), max(0, -top), min(size, image.width - left), min(size, image.height - top))
    if crop[0] >= crop[2] or crop[1] >= crop[3]:
        return
    image.alpha_composite(glow.crop(crop), (left + crop[0], top + crop[1]))


def _rgba(colour):
    return tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)
