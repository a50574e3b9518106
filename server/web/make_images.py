#!/usr/bin/env python3
"""Draws the share picture the service hands out (the bank logos are the picture generator's,
tools/assets/brands.py, copied in by the build).

usage: make_images.py OUTPUT_DIR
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


def main() -> None:
    out = Path(sys.argv[1])
    (out / "img").mkdir(parents=True, exist_ok=True)
    share_picture(out / "img" / "tolvar.jpg")


if __name__ == "__main__":
    main()
