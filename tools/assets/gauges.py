"""Pieces of the product screens' gauges: the indicator line, the rate circle, the tier bar and
the waiting spinner. White pieces are tinted by the app."""

from PIL import Image

from canvas import Canvas
from look import LINE, RED, RED_TINT, WHITE, Picture

LINE_WIDTH = 6
BAR_HEIGHT = 24
WAIT_SIZE = 96
WAIT_FRAMES = 12


def indicator_line():
    """The cap fades from the line colour at its foot to nothing at its tip; the app flips it for
    the lower end. The middle is 3 pixels tall so a vertical scale of length / 3 spans a length."""
    height = 90
    cap = Image.new("RGBA", (LINE_WIDTH, height))
    for y in range(height):
        alpha = round(255 * y / (height - 1))
        for x in range(LINE_WIDTH):
            cap.putpixel((x, y), RED + (alpha,))
    middle = Canvas(LINE_WIDTH, 3, WHITE, supersample=1)
    return [Picture("img/home_line.png", cap), Picture("img/home_line_m.png", middle.result())]


def rate_circle():
    size = 720
    canvas = Canvas(size, size)
    centre = size / 2
    canvas.ring(centre, centre, 344, 16, RED_TINT)
    canvas.ring(centre, centre, 318, 3, LINE)
    canvas.arc(centre, centre, 344, -90, 30, RED, 16)
    return [Picture("img/home_circle.png", canvas.result())]


def tier_bar():
    """Caps, a 10-pixel track (stretched by width / 10), boundary marks and the tier badge."""
    r = BAR_HEIGHT / 2
    left = Canvas(int(r), BAR_HEIGHT)
    left.circle(r, r, r, WHITE)
    right = Canvas(int(r), BAR_HEIGHT)
    right.circle(0, r, r, WHITE)
    middle = Canvas(10, BAR_HEIGHT, WHITE, supersample=1)
    mark_left = Canvas(8, 36)
    mark_left.polygon([(0, 0), (8, 0), (8, 36)], WHITE)
    mark_right = Canvas(8, 36)
    mark_right.polygon([(0, 0), (8, 0), (0, 36)], WHITE)
    badge = Canvas(240, 90)
    badge.rect(0, 0, 240, 72, WHITE, 16)
    badge.polygon([(104, 71), (136, 71), (120, 89)], WHITE)
    return [
        Picture("img/calc_bar_left.png", left.result()),
        Picture("img/calc_bar_mid.png", middle.result()),
        Picture("img/calc_bar_right.png", right.result()),
        Picture("img/calc_indic_left.png", mark_left.result()),
        Picture("img/calc_indic_right.png", mark_right.result()),
        Picture("img/calc_title.png", badge.result()),
    ]


def wait_frames():
    """A red arc turning over a faint track, one twelfth of a turn per frame; the track keeps it
    readable on both the dark waiting box and the light list headers."""
    frames = []
    centre = WAIT_SIZE / 2
    for index in range(WAIT_FRAMES):
        canvas = Canvas(WAIT_SIZE, WAIT_SIZE)
        canvas.ring(centre, centre, 36, 8, (153, 153, 153, 90))
        start = -90 + index * 360 / WAIT_FRAMES
        canvas.arc(centre, centre, 36, start, start + 100, RED, 8)
        frames.append(Picture(f"img/wait_{index}.png", canvas.result()))
    return frames


def pictures():
    return indicator_line() + rate_circle() + tier_bar() + wait_frames()
