"""Other companies' marks as the app shows them: the logo of every bank the service knows (its
colour, a mark and its short name) and the share targets' icons. Drawn in our own simple forms."""

import math

from canvas import Canvas
from look import LINE, WHITE, Picture, require_font, with_alpha

# Bank code (as the service seeds it), short name, plate colour, the character in its mark.
BANKS = (
    ("01020000", "工商银行", (199, 0, 11), "工"),
    ("01030000", "农业银行", (0, 154, 97), "农"),
    ("01040000", "中国银行", (167, 30, 50), "中"),
    ("01050000", "建设银行", (0, 102, 179), "建"),
    ("03080000", "招商银行", (215, 0, 15), "招"),
)

LOGO = (360, 120)
ICON = 120


def bank_logo(name, colour, mark):
    """A rounded plate in the bank's colour: a white coin-like mark with its character, then the name."""
    font = require_font()
    width, height = LOGO
    logo = Canvas(width, height)
    logo.rect(0, 0, width, height, colour, 22)
    cx, cy, r = 62, height / 2, 38
    logo.circle(cx, cy, r, WHITE)
    logo.circle(cx, cy, r - 9, colour)
    logo.text(cx, cy + 1, mark, font, 34, WHITE)
    logo.text(118, cy - 10, name, font, 42, WHITE, anchor="lm")
    logo.text(120, cy + 30, "借记卡 · 储蓄卡", font, 18, with_alpha(WHITE, 210), anchor="lm")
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
