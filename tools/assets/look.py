"""The shared look: colours, the picture record and the font the artwork letters are set in."""

import os
from dataclasses import dataclass
from typing import Optional, Tuple

from PIL import Image

RED = (234, 73, 64)
RED_PRESSED = (196, 52, 44)
RED_TINT = (253, 233, 231)
ORANGE = (255, 114, 0)
ORANGE_PRESSED = (214, 94, 0)
WHITE = (255, 255, 255)
PRESSED_WHITE = (225, 225, 225)
DARK = (50, 50, 50)
GRAY = (153, 153, 153)
SILVER = (185, 185, 185)
DISABLED = (204, 204, 204)
LINE = (221, 221, 221)
PENDING = (193, 193, 193)
GREEN = (113, 218, 100)
PATTERN_BLUE = (5, 150, 217)
NIGHT_TOP = (48, 58, 82)
NIGHT_BOTTOM = (22, 27, 41)
CLEAR = (0, 0, 0, 0)


@dataclass(frozen=True)
class Font:
    """A face of a font file; a collection holds several, numbered from 0."""

    path: str
    index: int = 0


# The face the app's labels use (tools/setup.d/fonts): Noto Sans CJK SC, the third of the collection.
CJK_FONT = Font("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2)


@dataclass(frozen=True)
class Picture:
    """One generated file; insets (left, top, right, bottom) mark a nine-slice picture."""

    name: str
    image: Image.Image
    insets: Optional[Tuple[int, int, int, int]] = None


def with_alpha(colour, alpha):
    return tuple(colour[:3]) + (alpha,)


def require_font():
    if not os.path.isfile(CJK_FONT.path):
        raise SystemExit(f"generate: font {CJK_FONT.path} missing; install fonts-noto-cjk (tools/setup)")
    return CJK_FONT
