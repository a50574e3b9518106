"""Draws line icons in a 72 x 72 design box placed anywhere on a canvas, at any size.

Positions scale with the box; the stroke does not, so every icon has the same line weight."""

from canvas import STROKE

BOX = 72.0


class Pen:
    def __init__(self, canvas, colour, left=0.0, top=0.0, size=BOX, width=STROKE):
        self.canvas = canvas
        self.colour = colour
        self.left = left
        self.top = top
        self.k = size / BOX
        self.width = width

    def _p(self, x, y):
        return (self.left + x * self.k, self.top + y * self.k)

    def line(self, *points, closed=False, width=None):
        """A stroke through the points; a wider width draws a solid bar instead of a line."""
        self.canvas.stroke([self._p(x, y) for x, y in points], self.colour, width or self.width, closed)

    def arc(self, cx, cy, r, start, end):
        x, y = self._p(cx, cy)
        self.canvas.arc(x, y, r * self.k, start, end, self.colour, self.width)

    def ring(self, cx, cy, r):
        x, y = self._p(cx, cy)
        self.canvas.ring(x, y, r * self.k, self.width, self.colour)

    def dot(self, cx, cy, r):
        x, y = self._p(cx, cy)
        self.canvas.circle(x, y, r * self.k, self.colour)

    def box(self, x0, y0, x1, y1, radius):
        """A rounded rectangle outline with its stroke centred on the given edges."""
        c = self.canvas
        (ax, ay), (bx, by) = self._p(x0, y0), self._p(x1, y1)
        half = self.width / 2
        c.draw.rounded_rectangle(
            c._box(ax - half, ay - half, bx + half, by + half),
            radius=round(c._s(radius * self.k + half)),
            outline=tuple(self.colour) + (() if len(self.colour) == 4 else (255,)),
            width=round(c._s(self.width)),
        )

    def fill(self, x0, y0, x1, y1, radius=0.0, colour=None):
        (ax, ay), (bx, by) = self._p(x0, y0), self._p(x1, y1)
        self.canvas.rect(ax, ay, bx, by, colour or self.colour, radius * self.k)

    def shape(self, *points, colour=None):
        self.canvas.polygon([self._p(x, y) for x, y in points], colour or self.colour)
