"""Backgrounds that the app stretches: nine-slice panels and buttons, and the strips scaled by width."""

from canvas import Canvas
from look import (
    CLEAR,
    DISABLED,
    LINE,
    ORANGE,
    ORANGE_PRESSED,
    PRESSED_WHITE,
    RED,
    RED_PRESSED,
    WHITE,
    Picture,
)

ROUND = 16  # corner radius of buttons, frames and toasts
DIALOG_ROUND = 20  # corner radius of message boxes and option lists
SEGMENT_ROUND = 12
BORDER = 3

TOP = (True, True, False, False)
BOTTOM = (False, False, True, True)
BOTTOM_LEFT = (False, False, False, True)
BOTTOM_RIGHT = (False, False, True, False)
LEFT = (True, False, False, True)
RIGHT_SIDE = (False, True, True, False)


def _solid(name, width, height, colour, insets):
    canvas = Canvas(width, height, colour, supersample=1)
    return Picture(name, canvas.result(), insets)


def _rounded(name, fill, radius=ROUND, corners=None, size=48):
    canvas = Canvas(size, size)
    canvas.rect(0, 0, size, size, fill, radius, corners)
    inset = radius + 4
    return Picture(name, canvas.result(), (inset, inset, inset, inset))


def square_panels():
    # Plain strips are 9 pixels wide: the app stretches them by width / 9 to draw lines and markers.
    plain = (3, 2, 3, 2)
    return [
        _solid("img/img_white.png", 9, 6, WHITE, plain),
        _solid("img/img_gray.png", 9, 6, PRESSED_WHITE, plain),
        _solid("img/img_empty.png", 9, 6, CLEAR, plain),
        _solid("img/img_red.png", 30, 30, RED, (8, 8, 8, 8)),
        _solid("img/img_red_s.png", 30, 30, RED_PRESSED, (8, 8, 8, 8)),
        _solid("img/img_red_d.png", 30, 30, DISABLED, (8, 8, 8, 8)),
        _solid("img/img_disable.png", 30, 30, DISABLED, (8, 8, 8, 8)),
        _framed_square("img/img_rect_gray.png"),
    ]


def _framed_square(name):
    canvas = Canvas(30, 30)
    canvas.framed_rect(0, 0, 30, 30, WHITE, DISABLED, 2)
    return Picture(name, canvas.result(), (8, 8, 8, 8))


def lines():
    return [
        _solid("img/bot_line.png", 9, 2, LINE, None),
        _solid("img/img_hline.png", 12, 1, LINE, None),
        _solid("img/img_vline.png", 2, 50, LINE, None),
    ]


def round_panels():
    return [
        _rounded("img/imgr_white.png", WHITE),
        _rounded("img/imgr_red.png", RED),
        _rounded("img/imgr_red_s.png", RED_PRESSED),
        _rounded("img/imgr_orange.png", ORANGE),
        _rounded("img/imgr_orange_s.png", ORANGE_PRESSED),
        _rounded("img/imgr_gray.png", DISABLED),
    ]


def _dialog_part(name, fill, corners, top_line=False, right_line=False):
    size = 60
    canvas = Canvas(size, size)
    canvas.rect(0, 0, size, size, fill, DIALOG_ROUND, corners)
    if top_line:
        canvas.rect(0, 0, size, 2, LINE)
    if right_line:
        canvas.rect(size - 2, 0, size, size, LINE)
    inset = DIALOG_ROUND + 4
    return Picture(name, canvas.result(), (inset, inset, inset, inset))


def dialog_panels():
    return [
        _dialog_part("img/msg_top.png", WHITE, TOP),
        _dialog_part("img/msg_bot.png", WHITE, BOTTOM, top_line=True),
        _dialog_part("img/msg_bot_s.png", PRESSED_WHITE, BOTTOM, top_line=True),
        _dialog_part("img/msg_left.png", WHITE, BOTTOM_LEFT, top_line=True, right_line=True),
        _dialog_part("img/msg_left_s.png", PRESSED_WHITE, BOTTOM_LEFT, top_line=True, right_line=True),
        _dialog_part("img/msg_right.png", WHITE, BOTTOM_RIGHT, top_line=True),
        _dialog_part("img/msg_right_s.png", PRESSED_WHITE, BOTTOM_RIGHT, top_line=True),
        _dialog_part("img/msg_top_w.png", WHITE, TOP),
        _dialog_part("img/msg_top_w_s.png", PRESSED_WHITE, TOP),
        _dialog_part("img/msg_bot_w.png", WHITE, BOTTOM),
        _dialog_part("img/msg_bot_w_s.png", PRESSED_WHITE, BOTTOM),
    ]


def _segment(name, selected, corners, sides, border=RED):
    """One piece of a segmented filter bar; neighbours share a single divider line."""
    size = 60
    canvas = Canvas(size, size)
    if selected:
        canvas.rect(0, 0, size, size, RED, SEGMENT_ROUND, corners)
    else:
        canvas.framed_rect(0, 0, size, size, WHITE, border, BORDER, SEGMENT_ROUND, corners, sides)
    inset = SEGMENT_ROUND + 4
    return Picture(name, canvas.result(), (inset, inset, inset, inset))


def switch_panels():
    all_sides = (True, True, True, True)
    no_left = (False, True, True, True)
    return [
        _segment("img/switch_white_left.png", False, LEFT, all_sides),
        _segment("img/switch_red_left.png", True, LEFT, all_sides),
        _segment("img/switch_white_mid.png", False, (False, False, False, False), no_left),
        _segment("img/switch_red_mid.png", True, (False, False, False, False), no_left),
        _segment("img/switch_white_right.png", False, RIGHT_SIDE, no_left),
        _segment("img/switch_red_right.png", True, RIGHT_SIDE, no_left),
        _segment("img/switch_white_btn.png", False, None, all_sides),
        _segment("img/switch_red_btn.png", True, None, all_sides),
        _segment("img/switch_gray_btn.png", False, None, all_sides, border=DISABLED),
    ]


def _code_box(name, corners, sides):
    size = 140
    canvas = Canvas(size, size)
    canvas.framed_rect(0, 0, size, size, WHITE, DISABLED, 2, SEGMENT_ROUND, corners, sides)
    return Picture(name, canvas.result(), (20, 20, 20, 20))


def code_boxes():
    """The six boxes of the trade-password field, laid edge to edge."""
    return [
        _code_box("img/tp_left.png", LEFT, (True, True, True, True)),
        _code_box("img/tp_mid.png", (False, False, False, False), (False, True, True, True)),
        _code_box("img/tp_right.png", RIGHT_SIDE, (False, True, True, True)),
    ]


def pictures():
    return square_panels() + lines() + round_panels() + dialog_panels() + switch_panels() + code_boxes()
