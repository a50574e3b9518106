#!/usr/bin/env python3
"""Draws the share picture and the bank logos the service hands out.

usage: make_images.py OUTPUT_DIR BANK_CODE=#rrggbb ...
"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw


def share_picture(path: Path) -> None:
    image = Image.new("RGB", (300, 300), (234, 73, 64))
    draw = ImageDraw.Draw(image)
    draw.ellipse((60, 60, 240, 240), fill=(255, 255, 255))
    draw.rectangle((125, 95, 175, 205), fill=(234, 73, 64))
    draw.rectangle((95, 95, 205, 130), fill=(234, 73, 64))
    image.save(path, "JPEG", quality=90)


def bank_logo(path: Path, colour: str) -> None:
    rgb = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
    image = Image.new("RGBA", (240, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 239, 119), radius=24, fill=rgb + (255,))
    draw.ellipse((20, 20, 100, 100), outline=(255, 255, 255, 255), width=10)
    draw.rectangle((120, 45, 220, 75), fill=(255, 255, 255, 255))
    image.save(path, "PNG")


def main() -> None:
    out = Path(sys.argv[1])
    (out / "img" / "bank").mkdir(parents=True, exist_ok=True)
    share_picture(out / "img" / "tolvar.jpg")
    for entry in sys.argv[2:]:
        code, colour = entry.split("=", 1)
        bank_logo(out / "img" / "bank" / f"{code}.png", colour)


if __name__ == "__main__":
    main()
