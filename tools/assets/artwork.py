"""Larger artwork: the brand mark, splash, gesture-lock screens, experience-money cards and the
identity prompt."""

import glyphs
from canvas import Canvas, add_glow, vertical_gradient
from look import (
    CLEAR,
    DISABLED,
    NIGHT_BOTTOM,
    NIGHT_TOP,
    ORANGE,
    PATTERN_BLUE,
    RED,
    SILVER,
    WHITE,
    Picture,
    require_font,
    with_alpha,
)
from pen import Pen

SCREEN = (1080, 2400)  # covers tall phones at the 1080-pixel design width
SPLASH_TOP = (240, 92, 70)
SPLASH_BOTTOM = (226, 58, 52)


def brand_mark(canvas, x, y, size, tile, bars):
    """The Tolvar mark: three rising bars on a rounded tile."""
    canvas.rect(x, y, x + size, y + size, tile, size * 0.22)
    bar = size * 0.14
    gap = size * 0.07
    left = x + (size - 3 * bar - 2 * gap) / 2
    foot = y + size * 0.76
    for i, height in enumerate((0.26, 0.40, 0.54)):
        bx = left + i * (bar + gap)
        canvas.rect(bx, foot - size * height, bx + bar, foot, bars, bar / 2)


def splash():
    width, height = SCREEN
    background = vertical_gradient(width, height, SPLASH_TOP, SPLASH_BOTTOM)
    for cx, cy, r, strength in ((940, 300, 640, 70), (80, 1500, 700, 50), (960, 2250, 520, 60)):
        add_glow(background, cx, cy, r, WHITE, strength)

    font = require_font()
    title = Canvas(720, 320)
    title.text(360, 110, "Tolvar", font, 150, WHITE)
    title.rect(300, 222, 420, 226, with_alpha(WHITE, 160), 2)
    title.text(360, 278, "稳健理财·安心之选", font, 44, with_alpha(WHITE, 230))

    logo = Canvas(560, 220)
    label = "Tolvar"
    label_width = logo.text_width(label, font, 46)
    mark = 88
    left = (560 - mark - 24 - label_width) / 2
    brand_mark(logo, left, 60, mark, WHITE, RED)
    logo.text(left + mark + 24, 104, label, font, 46, WHITE, anchor="lm")
    return [
        Picture("img/splash_bg.png", background),
        Picture("img/splash_title.png", title.result()),
        Picture("img/splash_logo.png", logo.result()),
    ]


def brand_pictures():
    about = Canvas(220, 220)
    brand_mark(about, 10, 10, 200, RED, WHITE)

    share = vertical_gradient(300, 300, SPLASH_TOP, SPLASH_BOTTOM)
    mark = Canvas(300, 300)
    brand_mark(mark, 80, 50, 140, WHITE, RED)
    mark.text(150, 240, "Tolvar", require_font(), 44, WHITE)
    share.alpha_composite(mark.result())
    return [
        Picture("img/about_icon.png", about.result()),
        Picture("img/tolvar.jpg", share.convert("RGB")),
    ]


def gesture_screens():
    width, height = SCREEN
    background = vertical_gradient(width, height, NIGHT_TOP, NIGHT_BOTTOM)
    for cx, cy, r, strength in ((540, 620, 900, 90), (1000, 2300, 700, 50)):
        add_glow(background, cx, cy, r, PATTERN_BLUE, strength)

    def point(name, colour, selected):
        canvas = Canvas(180, 180)
        if selected:
            canvas.circle(90, 90, 64, with_alpha(colour, 48))
            canvas.circle(90, 90, 22, colour)
        canvas.ring(90, 90, 64, 5, colour)
        return Picture(name, canvas.result())

    preview = Canvas(44, 44)
    preview.ring(22, 22, 18, 4, with_alpha(WHITE, 210))
    preview_on = Canvas(44, 44)
    preview_on.circle(22, 22, 20, PATTERN_BLUE)
    preview_on.ring(22, 22, 18, 4, WHITE)

    face = Canvas(200, 200)
    face.circle(100, 100, 96, with_alpha(WHITE, 36))
    face.ring(100, 100, 93, 5, WHITE)
    glyphs.person(Pen(face, WHITE, 46, 40, 108))
    return [
        Picture("img/mima_bg.jpg", background.convert("RGB")),
        point("img/mima_white.png", WHITE, False),
        point("img/mima_down.png", PATTERN_BLUE, True),
        point("img/mima_down_red.png", RED, True),
        Picture("img/mima_circle.png", preview.result()),
        Picture("img/mima_circle_s.png", preview_on.result()),
        Picture("img/mima_face.png", face.result()),
    ]


def _gift_on(canvas, x, y, size, paper, ribbon):
    """A filled gift: lid, box and a ribbon of the background colour, with a bow on top."""
    u = size / 72
    canvas.rect(x + 8 * u, y + 24 * u, x + 64 * u, y + 36 * u, paper, 3 * u)
    canvas.rect(x + 13 * u, y + 38 * u, x + 59 * u, y + 64 * u, paper, 3 * u)
    canvas.rect(x + 32 * u, y + 24 * u, x + 40 * u, y + 64 * u, ribbon)
    pen = Pen(canvas, paper, x, y, size, max(2.0, 5 * u))
    pen.line((36, 20), (25, 10), (18, 16), (25, 21), (36, 20))
    pen.line((36, 20), (47, 10), (54, 16), (47, 21), (36, 20))


def experience_pictures():
    mark = Canvas(44, 44)
    mark.rect(2, 2, 42, 42, ORANGE, 10)
    _gift_on(mark, 6, 6, 32, WHITE, ORANGE)

    card_icon = Canvas(140, 140)
    card_icon.circle(70, 70, 68, ORANGE)
    _gift_on(card_icon, 30, 28, 80, WHITE, ORANGE)

    empty = Canvas(300, 260)
    glyphs.gift(Pen(empty, DISABLED, 60, 40, 180))
    for cx, cy, r in ((50, 70, 6), (250, 60, 8), (262, 150, 5)):
        empty.circle(cx, cy, r, DISABLED)
    return [
        Picture("img/icon_exp.png", mark.result()),
        Picture("img/icon_tiyanjin.png", card_icon.result()),
        Picture("img/mine_noexpmoney.png", empty.result()),
        _corner_stamp("img/icon_used.png", glyphs.tick),
        _corner_stamp("img/icon_passed.png", glyphs.clock),
    ]


def _corner_stamp(name, draw):
    """A folded corner for the card's top-right edge; the glyph tells used from expired."""
    canvas = Canvas(150, 150, CLEAR)
    canvas.polygon([(0, 0), (150, 0), (150, 150)], SILVER)
    draw(Pen(canvas, WHITE, 88, 14, 48, 5))
    return Picture(name, canvas.result())


def identity_prompt():
    canvas = Canvas(180, 130)
    pen = Pen(canvas, RED, 0, 0, 72 * 2.5)
    pen.box(3, 3, 69, 49, 5)
    pen.ring(20, 21, 6.5)
    pen.arc(20, 41, 11, 200, 340)
    pen.line((38, 18), (60, 18))
    pen.line((38, 27), (60, 27))
    pen.line((38, 36), (52, 36))
    return [Picture("img/icon_idcard.png", canvas.result())]


def pictures():
    return splash() + brand_pictures() + gesture_screens() + experience_pictures() + identity_prompt()
