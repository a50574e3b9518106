"""Other companies' marks as the app shows them: the logo of every bank the service knows (its
colour, a mark and its short name) and the share targets' icons. Drawn in our own simple forms."""

import math

from canvas import Canvas
from look import LINE, WHITE, Picture, require_font, with_alpha

# Bank code (as the service seeds it), short name, plate colour, and the mark a customer knows the bank
# by, drawn in our own simple forms: ICBC's coin with 工 in its square, ABC's ear of wheat in a coin,
# the Bank of China's coin with a square hole and the stroke of 中 through it, CCB's coin whose square
# hole opens to the rim, CMB's M.
BANKS = (
    ("01020000", "工商银行", (199, 0, 11), "icbc"),
    ("01030000", "农业银行", (0, 146, 110), "abc"),
    ("01040000", "中国银行", (160, 20, 40), "boc"),
    ("01050000", "建设银行", (0, 90, 171), "ccb"),
    ("03080000", "招商银行", (222, 30, 40), "cmb"),
)

LOGO = (360, 120)
ICON = 120


def _icbc(canvas, cx, cy, r, colour):
    canvas.circle(cx, cy, r, WHITE)
    canvas.circle(cx, cy, r - 7, colour)
    side = r * 0.98
    canvas.rect(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2, WHITE, 3)
    bar, stem = side * 0.72, side * 0.2
    canvas.rect(cx - bar / 2, cy - side * 0.32, cx + bar / 2, cy - side * 0.14, colour)
    canvas.rect(cx - bar / 2, cy + side * 0.14, cx + bar / 2, cy + side * 0.32, colour)
    canvas.rect(cx - stem / 2, cy - side * 0.2, cx + stem / 2, cy + side * 0.2, colour)


def _grain(canvas, x, y, angle, length, width, fill):
    """A grain of wheat: a pointed leaf from (x, y) along `angle` degrees (0 is up, clockwise)."""
    a = math.radians(angle)
    ux, uy = math.sin(a), -math.cos(a)
    nx, ny = -uy, ux
    tip = (x + ux * length, y + uy * length)
    mid = (x + ux * length * 0.45, y + uy * length * 0.45)
    canvas.polygon(
        [(x, y), (mid[0] + nx * width / 2, mid[1] + ny * width / 2), tip, (mid[0] - nx * width / 2, mid[1] - ny * width / 2)],
        fill,
    )


def _abc(canvas, cx, cy, r, colour):
    canvas.circle(cx, cy, r, WHITE)
    canvas.circle(cx, cy, r - 7, colour)
    canvas.stroke([(cx, cy + r * 0.62), (cx, cy - r * 0.2)], WHITE, 4)
    for step in range(4):
        y = cy + r * 0.38 - step * r * 0.22
        for side in (-1, 1):
            _grain(canvas, cx, y, side * 38, r * 0.36, r * 0.2, WHITE)
    _grain(canvas, cx, cy - r * 0.3, 0, r * 0.36, r * 0.2, WHITE)


def _boc(canvas, cx, cy, r, colour):
    canvas.ring(cx, cy, r - 4, 8, WHITE)
    side = r * 0.9
    canvas.framed_rect(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2, colour, WHITE, 7, 6)
    canvas.rect(cx - 4, cy - r + 2, cx + 4, cy - side / 2 + 1, WHITE)
    canvas.rect(cx - 4, cy + side / 2 - 1, cx + 4, cy + r - 2, WHITE)


def _ccb(canvas, cx, cy, r, colour):
    canvas.circle(cx, cy, r, WHITE)
    half = r * 0.34
    canvas.rect(cx - half, cy - half, cx + half, cy + half, colour)
    # The hole opens to the rim at two opposite corners, so the coin reads as two hooks.
    for sx, sy in ((1, -1), (-1, 1)):
        canvas.stroke([(cx + sx * half * 0.6, cy + sy * half * 0.6), (cx + sx * r, cy + sy * r)], colour, 8)


def _cmb(canvas, cx, cy, r, colour):
    canvas.circle(cx, cy, r, WHITE)
    w, top, bottom = r * 0.5, cy - r * 0.4, cy + r * 0.42
    canvas.stroke([(cx - w, bottom), (cx - w, top), (cx, cy + r * 0.12), (cx + w, top), (cx + w, bottom)], colour, 10)


MARKS = {"icbc": _icbc, "abc": _abc, "boc": _boc, "ccb": _ccb, "cmb": _cmb}


def bank_logo(name, colour, mark):
    """A rounded plate in the bank's colour: its mark in white, then its name."""
    font = require_font()
    width, height = LOGO
    logo = Canvas(width, height)
    logo.rect(0, 0, width, height, colour, 22)
    MARKS[mark](logo, 62, height / 2, 40, colour)
    logo.text(118, height / 2 - 10, name, font, 42, WHITE, anchor="lm")
    logo.text(120, height / 2 + 30, "借记卡·储蓄卡", font, 18, with_alpha(WHITE, 210), anchor="lm")
    return logo.result()


def bank_logos():
    return [Picture(f"img/bank_{code}.png", bank_logo(name, colour, mark)) for code, name, colour, mark in BANKS]


def _tile(colour, border=None):
    tile = Canvas(ICON, ICON)
    if border:
        tile.framed_rect(0, 0, ICON, ICON, colour, border, 2, 26)
    else:
        tile.rect(0, 0, ICON, ICON, colour, 26)
    return tile


def _bubble(canvas, cx, cy, rx, ry, tail, fill, eyes):
    """A round speech bubble with its tail at the lower left (tail -1) or lower right (1)."""
    canvas.draw.ellipse(canvas._box(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill)
    tx = cx + tail * rx * 0.55
    canvas.polygon([(tx - 8, cy + ry * 0.6), (tx + tail * 14, cy + ry + 10), (tx + 10, cy + ry * 0.7)], fill)
    for dx in (-rx * 0.35, rx * 0.35):
        canvas.circle(cx + dx, cy - ry * 0.15, max(2.5, rx * 0.1), eyes)


def friends_icon():
    green = (7, 193, 96)
    icon = _tile(green)
    _bubble(icon, 50, 50, 30, 25, -1, WHITE, green)
    icon.circle(76, 72, 25, green)
    _bubble(icon, 76, 72, 22, 18, 1, WHITE, green)
    return icon.result()


def moments_icon():
    icon = _tile(WHITE, LINE)
    colours = ((234, 73, 64), (255, 160, 0), (250, 205, 0), (7, 193, 96), (36, 128, 240), (140, 82, 222))
    cx = cy = ICON / 2
    for i, colour in enumerate(colours):
        start = math.radians(i * 60 - 90)
        end = math.radians(i * 60 - 30)
        petal = [(cx, cy)]
        for step in range(13):
            angle = start + (end - start) * step / 12
            petal.append((cx + 40 * math.cos(angle), cy + 40 * math.sin(angle)))
        icon.polygon(petal, colour)
    icon.circle(cx, cy, 15, WHITE)
    return icon.result()


def sms_icon():
    blue = (36, 128, 240)
    icon = _tile(blue)
    _bubble(icon, 60, 56, 38, 30, -1, WHITE, WHITE)
    for dx in (-16, 0, 16):
        icon.circle(60 + dx, 56, 5, blue)
    return icon.result()


def share_icons():
    return [
        Picture("img/share_wechat.png", friends_icon()),
        Picture("img/share_moments.png", moments_icon()),
        Picture("img/share_sms.png", sms_icon()),
    ]


def pictures():
    return bank_logos() + share_icons()
