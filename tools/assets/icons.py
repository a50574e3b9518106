"""Icons: row icons, tab icons, chevrons, marks and emblems, all from the glyphs of one line weight."""

import glyphs
from canvas import STROKE, Canvas
from look import DISABLED, GRAY, GREEN, ORANGE, RED, RED_TINT, SILVER, WHITE, Picture
from pen import Pen

ROW_ICON = 72


def _glyph(name, draw, colour, width, height=None, size=None, stroke=STROKE):
    """A glyph centred on a transparent canvas; size is the glyph box, width x height the picture."""
    height = height or width
    size = size or min(width, height)
    canvas = Canvas(width, height)
    draw(Pen(canvas, colour, (width - size) / 2, (height - size) / 2, size, stroke))
    return Picture(name, canvas.result())


def row_icons():
    table = [
        ("img/more_icon1.png", glyphs.id_card),
        ("img/more_icon2.png", glyphs.phone),
        ("img/more_icon3.png", glyphs.lock),
        ("img/more_icon4.png", glyphs.code_field),
        ("img/more_icon5.png", glyphs.dot_grid),
        ("img/more_icon6.png", glyphs.dot_grid_path),
        ("img/more_icon7.png", glyphs.share_nodes),
        ("img/more_icon8.png", glyphs.info),
        ("img/more_icon9.png", glyphs.headset),
        ("img/mine_icon2.png", glyphs.wallet),
        ("img/mine_icon3.png", glyphs.record_sheet),
        ("img/mine_icon4.png", glyphs.bank_card),
        ("img/mine_icon6.png", glyphs.gift),
        ("img/about_icon1.png", glyphs.up_arrow_circle),
        ("img/about_icon2.png", glyphs.speech),
        ("img/about_icon3.png", glyphs.handset),
        ("img/about_icon4.png", glyphs.question),
        ("img/about_icon5.png", glyphs.share_out),
    ]
    pictures = [_glyph(name, draw, RED, ROW_ICON) for name, draw in table]
    pictures.append(_glyph("img/mine_icon1.png", glyphs.rising_chart, WHITE, 64))
    return pictures


def tab_icons():
    """Full-cell tab buttons (a third of the bar each): grey at rest, brand red when selected."""
    pictures = []
    for index, draw in enumerate((glyphs.house, glyphs.yuan_coin, glyphs.person), start=1):
        pictures.append(_glyph(f"img/bot_btn{index}.png", draw, GRAY, 360, 160, size=84))
        pictures.append(_glyph(f"img/bot_btn{index}_s.png", draw, RED, 360, 160, size=84))
    return pictures


def _back(name, pressed):
    canvas = Canvas(90, 90)
    if pressed:
        canvas.circle(45, 45, 40, (0, 0, 0, 46))
    glyphs.chevron_left(Pen(canvas, WHITE, 21, 21, 48))
    return Picture(name, canvas.result())


def _drop_arrow(name, colour):
    canvas = Canvas(28, 16)
    canvas.polygon([(3, 2), (25, 2), (14, 14)], colour)
    canvas.stroke([(3, 2), (25, 2), (14, 14)], colour, 2.5, closed=True)
    return Picture(name, canvas.result())


def navigation_marks():
    return [
        _back("img/top_back.png", False),
        _back("img/top_back_s.png", True),
        _glyph("img/icon_right.png", glyphs.chevron_right, SILVER, 24, 40, size=34),
        _glyph("img/icon_right1.png", glyphs.chevron_right, WHITE, 24, 40, size=34),
        _glyph("img/mine_icon5.png", glyphs.chevron_right, SILVER, 24, 40, size=34),
        _glyph("img/scroll_down.png", glyphs.chevron_down, GRAY, 36, 24, size=30),
        _glyph("img/icon_close.png", glyphs.cross, GRAY, 44),
        _drop_arrow("img/switch_red_arrow.png", RED),
        _drop_arrow("img/switch_white_arrow.png", WHITE),
        _glyph("img/pwd_hide.png", glyphs.eye_closed, GRAY, 80, 64, size=64),
        _glyph("img/pwd_show.png", glyphs.eye_open, GRAY, 80, 64, size=64),
        _glyph("img/home_security.png", glyphs.shield_tick, GREEN, 48),
        _glyph("img/mine_clock.png", glyphs.clock, RED, 40, stroke=4),
    ]


def _emblem(name, size, fill, draw, stroke):
    canvas = Canvas(size, size)
    canvas.circle(size / 2, size / 2, size / 2 - 1, fill)
    inner = size * 0.72
    draw(Pen(canvas, WHITE, (size - inner) / 2, (size - inner) / 2, inner, stroke))
    return Picture(name, canvas.result())


def _exclamation(p):
    p.line((36, 14), (36, 44))
    p.dot(36, 58, 5)


def _outlined(name, draw):
    canvas = Canvas(48, 48)
    pen = Pen(canvas, GRAY, 4, 4, 40, 4)
    pen.ring(36, 36, 30)
    draw(Pen(canvas, GRAY, 12, 12, 24, 4))
    return Picture(name, canvas.result())


def emblems():
    return [
        _emblem("img/sign_complete.png", 120, RED, glyphs.tick, 9),
        _emblem("img/img_warnning.png", 120, ORANGE, _exclamation, 9),
        _emblem("img/mima_success.png", 48, RED, glyphs.tick, 5),
        _outlined("img/loading_success.png", glyphs.tick),
        _outlined("img/loading_failed.png", glyphs.cross),
        _check_box(),
        _check_mark(),
        _dot("img/about_circle.png", 24, RED),
    ] + step_dots()


def _check_box():
    canvas = Canvas(56, 56)
    canvas.framed_rect(2, 2, 54, 54, WHITE, DISABLED, 3, 8)
    return Picture("img/sign_check.png", canvas.result())


def _check_mark():
    canvas = Canvas(56, 56)
    canvas.rect(2, 2, 54, 54, RED, 8)
    glyphs.tick(Pen(canvas, WHITE, 8, 8, 40, 5))
    return Picture("img/sign_check_cross.png", canvas.result())


def _dot(name, size, colour):
    canvas = Canvas(size, size)
    canvas.circle(size / 2, size / 2, size / 2 - 1, colour)
    return Picture(name, canvas.result())


def step_dots():
    done = Canvas(44, 44)
    done.circle(22, 22, 18, ORANGE)
    glyphs.tick(Pen(done, WHITE, 10, 10, 24, 4))
    current = Canvas(44, 44)
    current.circle(22, 22, 21, ORANGE + (70,))
    current.circle(22, 22, 15, ORANGE)
    current.circle(22, 22, 6, WHITE)
    pending = Canvas(44, 44)
    pending.circle(22, 22, 15, (193, 193, 193))
    return [
        Picture("img/sp_point_prev.png", done.result()),
        Picture("img/sp_point_cur.png", current.result()),
        Picture("img/sp_point_next.png", pending.result()),
    ]


def _calculator_button(name, fill, accent):
    canvas = Canvas(200, 152)
    canvas.framed_rect(0, 0, 200, 152, fill, accent, 3)
    glyphs.calculator(Pen(canvas, accent, 64, 40, 72))
    return Picture(name, canvas.result())


def home_marks():
    cursor = Canvas(44, 44)
    cursor.circle(22, 22, 20, WHITE)
    cursor.ring(22, 22, 17.5, 5, RED)
    cursor.circle(22, 22, 8, RED)
    return [
        Picture("img/home_cursor.png", cursor.result()),
        _calculator_button("img/home_calc.png", WHITE, RED),
        _calculator_button("img/home_calc_s.png", RED_TINT, RED),
        _calculator_button("img/home_calc_d.png", WHITE, DISABLED),
    ]


def on_off_switch():
    """The settings toggle: a pill-shaped mask, on and off tracks of the mask's size, and a thumb."""
    width, height = 150, 84
    r = height / 2

    def track(name, fill, edge=None):
        canvas = Canvas(width, height)
        if edge:
            canvas.framed_rect(0, 0, width, height, fill, edge, 3, r)
        else:
            canvas.rect(0, 0, width, height, fill, r)
        return Picture(name, canvas.result())

    thumb = Canvas(84, 84)
    thumb.circle(42, 43.5, 38, (0, 0, 0, 40))
    thumb.circle(42, 42, 36, WHITE)
    return [
        track("img/switch_mask.png", WHITE),
        track("img/switch_on.png", RED),
        track("img/switch_off.png", WHITE, DISABLED),
        Picture("img/switch_thumb.png", thumb.result()),
    ]


def pictures():
    return row_icons() + tab_icons() + navigation_marks() + emblems() + home_marks() + on_off_switch()
