#!/usr/bin/python3
"""Draws every picture the app ships with and writes DIR/img/... plus DIR/img/manifest.tsv.

Usage: generate.py [--out DIR]   (default: the repository's assets folder)

The output depends only on this code (and the CJK font for the splash letters): PNGs carry no
time or text chunks and the same calls always give the same bytes."""

import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import PIL  # noqa: F401
except ImportError:
    raise SystemExit("generate: Pillow is missing; install python3-pil (tools/setup) and run with /usr/bin/python3")

import artwork  # noqa: E402
import brands  # noqa: E402
import gauges  # noqa: E402
import icons  # noqa: E402
import panels  # noqa: E402

MANIFEST = "manifest.tsv"
PICTURE_SUFFIXES = (".png", ".jpg")


def all_pictures():
    pictures = panels.pictures() + icons.pictures() + gauges.pictures() + artwork.pictures() + brands.pictures()
    seen = set()
    for picture in pictures:
        if picture.name in seen:
            raise SystemExit(f"generate: {picture.name} is drawn twice")
        seen.add(picture.name)
    return sorted(pictures, key=lambda p: p.name)


def encode(picture, path):
    if picture.name.endswith(".jpg"):
        picture.image.convert("RGB").save(path, "JPEG", quality=90, optimize=False, progressive=False, subsampling=0)
    else:
        picture.image.save(path, "PNG", optimize=False, compress_level=9)


def manifest_text(pictures):
    lines = ["# name\twidth\theight\tnine-slice insets left, top, right, bottom (nine-slice pictures only)"]
    for picture in pictures:
        fields = [picture.name, str(picture.image.width), str(picture.image.height)]
        if picture.insets:
            fields += [str(v) for v in picture.insets]
        lines.append("\t".join(fields))
    return "\n".join(lines) + "\n"


def write_atomically(path, produce):
    folder = os.path.dirname(path)
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".tmp-", suffix=os.path.splitext(path)[1])
    os.close(fd)
    try:
        produce(temp)
        with open(temp, "rb") as f:
            os.fsync(f.fileno())
        os.chmod(temp, 0o644)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


def write_all(out_dir):
    pictures = all_pictures()
    img_dir = os.path.join(out_dir, "img")
    os.makedirs(img_dir, exist_ok=True)
    for picture in pictures:
        write_atomically(os.path.join(out_dir, picture.name), lambda temp, p=picture: encode(p, temp))

    def write_manifest(temp):
        with open(temp, "w", encoding="utf-8", newline="\n") as f:
            f.write(manifest_text(pictures))

    write_atomically(os.path.join(img_dir, MANIFEST), write_manifest)
    # A picture that is no longer drawn must not linger beside the new set.
    wanted = {os.path.basename(p.name) for p in pictures}
    for entry in sorted(os.listdir(img_dir)):
        if entry.endswith(PICTURE_SUFFIXES) and entry not in wanted:
            os.unlink(os.path.join(img_dir, entry))
    return pictures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"), help="folder that receives img/")
    args = parser.parse_args()
    pictures = write_all(os.path.abspath(args.out))
    print(f"generate: {len(pictures)} pictures in {os.path.join(os.path.abspath(args.out), 'img')}")


if __name__ == "__main__":
    main()
