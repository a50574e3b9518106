"""Line drawings in the 72 x 72 box of a Pen; each function draws one symbol."""


def house(p):
    p.line((10, 36), (36, 12), (62, 36))
    p.line((18, 30), (18, 62), (54, 62), (54, 30))
    p.line((30, 62), (30, 46), (42, 46), (42, 62))


def yuan_coin(p):
    p.ring(36, 36, 27)
    p.line((26, 21), (36, 35), (46, 21))
    p.line((36, 35), (36, 54))
    p.line((27, 39), (45, 39))
    p.line((27, 47), (45, 47))


def person(p):
    p.ring(36, 24, 12)
    p.arc(36, 66, 24, 200, 340)


def id_card(p):
    p.box(8, 16, 64, 56, 6)
    p.ring(25, 31, 6)
    p.arc(25, 52, 10, 200, 340)
    p.line((40, 30), (55, 30))
    p.line((40, 42), (51, 42))


def phone(p):
    p.box(20, 8, 52, 64, 7)
    p.line((31, 17), (41, 17))
    p.dot(36, 54, 3.5)


def lock(p):
    p.box(14, 32, 58, 64, 6)
    p.arc(36, 30, 12, 180, 360)
    p.line((24, 30), (24, 32))
    p.line((48, 30), (48, 32))
    p.dot(36, 45, 4)
    p.line((36, 45), (36, 53))


def code_field(p):
    p.box(8, 20, 64, 52, 8)
    for x in (22, 36, 50):
        p.dot(x, 36, 4.5)


def dot_grid(p):
    for y in (16, 36, 56):
        for x in (16, 36, 56):
            p.dot(x, y, 5)


def dot_grid_path(p):
    p.line((16, 56), (16, 16), (36, 36), (56, 16))
    for y in (16, 36, 56):
        for x in (16, 36, 56):
            p.dot(x, y, 5)


def share_nodes(p):
    p.ring(52, 16, 8)
    p.ring(20, 36, 8)
    p.ring(52, 56, 8)
    p.line((27, 32), (45, 20))
    p.line((27, 40), (45, 52))


def info(p):
    p.ring(36, 36, 27)
    p.dot(36, 23, 3.5)
    p.line((36, 33), (36, 51))


def headset(p):
    p.arc(36, 40, 24, 180, 360)
    p.box(9, 40, 19, 56, 4)
    p.box(53, 40, 63, 56, 4)
    p.arc(40, 50, 18, 10, 80)
    p.dot(43, 68, 3.5)


def rising_chart(p):
    p.line((8, 54), (26, 36), (38, 46), (60, 22))
    p.line((46, 20), (61, 20), (61, 35))


def wallet(p):
    p.box(8, 18, 64, 60, 7)
    p.line((16, 28), (52, 28))
    p.box(44, 34, 64, 48, 4)
    p.dot(51, 41, 3)


def record_sheet(p):
    p.box(14, 8, 58, 64, 6)
    p.line((24, 24), (48, 24))
    p.line((24, 36), (48, 36))
    p.line((24, 48), (38, 48))


def bank_card(p):
    p.box(6, 16, 66, 56, 6)
    p.line((6, 28), (66, 28))
    p.line((16, 44), (30, 44))


def gift(p):
    p.box(8, 24, 64, 36, 4)
    p.box(13, 36, 59, 64, 4)
    p.line((36, 24), (36, 64))
    p.line((36, 24), (24, 12), (17, 18), (24, 24), (36, 24))
    p.line((36, 24), (48, 12), (55, 18), (48, 24), (36, 24))


def up_arrow_circle(p):
    p.ring(36, 36, 27)
    p.line((36, 50), (36, 23))
    p.line((26, 33), (36, 23), (46, 33))


def speech(p):
    p.box(8, 12, 64, 48, 10)
    p.line((22, 48), (18, 61), (34, 48))
    p.line((20, 26), (52, 26))
    p.line((20, 36), (40, 36))


def handset(p):
    p.arc(54, 18, 36, 98, 172)
    for x, y in ((49, 53.6), (18.4, 23)):
        p.line((x, y), (x + (54 - x) * 0.3, y + (18 - y) * 0.3), width=11)


def question(p):
    p.ring(36, 36, 27)
    p.arc(36, 29, 9, 190, 400)
    p.line((36, 37), (36, 43))
    p.dot(36, 52, 3.5)


def share_out(p):
    p.line((30, 16), (12, 16), (12, 60), (56, 60), (56, 42))
    p.line((30, 42), (60, 12))
    p.line((43, 12), (60, 12), (60, 29))


def calculator(p):
    p.box(14, 6, 58, 66, 6)
    p.box(22, 14, 50, 26, 2)
    for y in (38, 48, 58):
        for x in (24, 36, 48):
            p.dot(x, y, 3.5)


def chevron_right(p):
    p.line((24, 8), (48, 36), (24, 64))


def chevron_down(p):
    p.line((8, 24), (36, 48), (64, 24))


def chevron_left(p):
    p.line((46, 10), (22, 36), (46, 62))


def cross(p):
    p.line((14, 14), (58, 58))
    p.line((58, 14), (14, 58))


def tick(p):
    p.line((14, 38), (29, 52), (58, 22))


def shield_tick(p):
    p.line((36, 6), (62, 15), (62, 36), (36, 66), (10, 36), (10, 15), closed=True)
    p.line((24, 36), (33, 45), (49, 27))


def clock(p):
    p.ring(36, 36, 27)
    p.line((36, 20), (36, 36), (48, 44))


def eye_closed(p):
    p.arc(36, 0, 35, 37, 143)
    p.line((53.5, 30.3), (58.5, 39))
    p.line((36, 35), (36, 45))
    p.line((18.5, 30.3), (13.5, 39))


def eye_open(p):
    p.arc(36, 53, 35, 217, 323)
    p.arc(36, 11, 35, 37, 143)
    p.ring(36, 32, 8)
