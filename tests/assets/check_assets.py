#!/usr/bin/python3
"""Checks the shipped pictures and fonts. One check per run, named on the command line:

  reproducible  the generator, run into a temporary folder, gives exactly the committed files
  manifest      every manifest entry exists with its size; shapes the layouts rely on hold; no two
                bank badges share a mark
  sources       every "img/..." literal in core/ names a shipped picture
  fonts         the two font files placed by set-up are real font files

Exit status 0 when the check passes; otherwise each problem is printed on its own line."""

import argparse
import filecmp
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

MANIFEST = "img/manifest.tsv"

# Widths and heights that layouts stretch by (for example width / 9 spans a whole bar).
FIXED_SIZES = [
    ("img/bot_line.png", "width", 9),
    ("img/img_white.png", "width", 9),
    ("img/img_hline.png", "width", 12),
    ("img/calc_bar_mid.png", "width", 10),
    ("img/home_line_m.png", "height", 3),
]

# Strips scaled along one axis must not change along it, or the stretch smears.
UNIFORM_ALONG = [
    ("img/bot_line.png", "x"),
    ("img/img_white.png", "x"),
    ("img/img_gray.png", "x"),
    ("img/img_hline.png", "x"),
    ("img/calc_bar_mid.png", "x"),
    ("img/home_line_m.png", "y"),
]

WAIT_FRAMES = 12
FONTS = ["font/Microsoft YaHei.ttf", "font/Arial.ttf"]
FONT_MAGIC = (b"\x00\x01\x00\x00", b"ttcf", b"OTTO", b"true")


def read_manifest(assets):
    """Returns {name: (width, height, insets or None)} and a list of format problems."""
    entries, problems = {}, []
    with open(os.path.join(assets, MANIFEST), encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (3, 7) or not all(v.isdigit() for v in fields[1:]):
                problems.append(f"manifest line {number}: expected name, width, height [, 4 insets]: {line!r}")
                continue
            values = [int(v) for v in fields[1:]]
            entries[fields[0]] = (values[0], values[1], tuple(values[2:]) if len(values) == 6 else None)
    return entries, problems


def check_reproducible(repo, assets):
    generator = os.path.join(repo, "tools", "assets", "generate.py")
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([sys.executable, generator, "--out", out], capture_output=True, text=True)
        if run.returncode != 0:
            return [f"generator failed: {run.stderr.strip()}"]
        fresh = sorted(os.listdir(os.path.join(out, "img")))
        committed = sorted(e for e in os.listdir(os.path.join(assets, "img")) if not e.startswith("."))
        problems = [f"committed but no longer generated: img/{e}" for e in sorted(set(committed) - set(fresh))]
        problems += [f"generated but not committed: img/{e}" for e in sorted(set(fresh) - set(committed))]
        for entry in sorted(set(fresh) & set(committed)):
            if not filecmp.cmp(os.path.join(out, "img", entry), os.path.join(assets, "img", entry), shallow=False):
                problems.append(f"img/{entry} differs from a fresh run; run tools/assets/generate.py")
        return problems


def _uniform(image, axis):
    pixels = image.load()
    w, h = image.size
    if axis == "x":
        return all(pixels[x, y] == pixels[0, y] for y in range(h) for x in range(w))
    return all(pixels[x, y] == pixels[x, 0] for x in range(w) for y in range(h))


def _nine_slice_problems(name, image, insets):
    left, top, right, bottom = insets
    w, h = image.size
    if left + right >= w or top + bottom >= h:
        return [f"{name}: insets {insets} leave no middle in {w}x{h}"]
    problems = []
    middle_columns = image.crop((left, 0, w - right, h))
    middle_rows = image.crop((0, top, w, h - bottom))
    if not _uniform(middle_columns, "x"):
        problems.append(f"{name}: the middle columns differ, a horizontal stretch would smear")
    if not _uniform(middle_rows, "y"):
        problems.append(f"{name}: the middle rows differ, a vertical stretch would smear")
    return problems


def _variant_problems(images):
    """Pressed looks must differ from the resting ones, disabled looks must be grey."""
    problems = []
    for name, image in sorted(images.items()):
        base, ext = os.path.splitext(name)
        normal = base[:-2] + ext
        if base.endswith("_s") and normal in images and images[normal].tobytes() == image.tobytes():
            problems.append(f"{name}: the pressed look equals {normal}")
    for name in ("img/img_red_d.png", "img/img_disable.png", "img/imgr_gray.png", "img/home_calc_d.png"):
        if name in images:
            r, g, b, _ = images[name].getpixel((images[name].width // 2, 2))
            if max(r, g, b) - min(r, g, b) > 8:
                problems.append(f"{name}: a disabled look must be grey, found ({r}, {g}, {b})")
    empty = images.get("img/img_empty.png")
    if empty is not None and empty.getchannel("A").getextrema() != (0, 0):
        problems.append("img/img_empty.png: must be fully transparent")
    return problems


# Each bank's badge carries its own mark at the left: the light pixels of any two marks must differ in
# at least this share of the pixels either has, so no two badges read as one.
BANK_MARK_BOX = (0, 0, 120, 120)
BANK_MARKS_APART = 0.25


def _mark(image):
    crop = image.crop(BANK_MARK_BOX)
    return [r > 200 and g > 200 and b > 200 and a > 200 for r, g, b, a in crop.getdata()]


def _bank_problems(images):
    marks = {name: _mark(image) for name, image in sorted(images.items()) if name.startswith("img/bank_")}
    problems = []
    names = sorted(marks)
    for i, first in enumerate(names):
        for second in names[i + 1 :]:
            either = sum(a or b for a, b in zip(marks[first], marks[second]))
            apart = sum(a != b for a, b in zip(marks[first], marks[second])) / max(either, 1)
            if apart < BANK_MARKS_APART:
                problems.append(f"{first} and {second}: their marks differ in {apart:.0%} of their pixels only")
    return problems


def check_manifest(repo, assets):
    entries, problems = read_manifest(assets)
    images = {}
    for name, (width, height, insets) in sorted(entries.items()):
        path = os.path.join(assets, name)
        if not os.path.isfile(path):
            problems.append(f"{name}: listed in the manifest but missing")
            continue
        image = Image.open(path).convert("RGBA")
        images[name] = image
        if image.size != (width, height):
            problems.append(f"{name}: manifest says {width}x{height}, file is {image.width}x{image.height}")
        if insets:
            problems += _nine_slice_problems(name, image, insets)
    for name, dimension, value in FIXED_SIZES:
        if name not in images:
            problems.append(f"{name}: missing")
        elif getattr(images[name], dimension) != value:
            problems.append(f"{name}: {dimension} must be {value}, is {getattr(images[name], dimension)}")
    for name, axis in UNIFORM_ALONG:
        if name in images and not _uniform(images[name], axis):
            problems.append(f"{name}: changes along {axis}, so stretching it smears")
    frames = [f"img/wait_{i}.png" for i in range(WAIT_FRAMES)]
    missing = [f for f in frames if f not in images]
    problems += [f"{f}: missing waiting frame" for f in missing]
    if not missing and len({images[f].size for f in frames}) != 1:
        problems.append("waiting frames differ in size from img/wait_0.png")
    problems += _variant_problems(images)
    problems += _bank_problems(images)
    return problems


# Only literals shaped like a picture name; a message that merely starts with one is not a reference.
LITERAL = re.compile(r'"(img/[A-Za-z0-9_%./-]*)"')


def referenced_names(core):
    """(file, literal) for every "img/..." string literal in the core's sources."""
    found = []
    for folder, _, files in os.walk(core):
        for entry in sorted(files):
            if entry.endswith((".cpp", ".h")):
                path = os.path.join(folder, entry)
                with open(path, encoding="utf-8", errors="replace") as f:
                    found += [(path, m.group(1)) for m in LITERAL.finditer(f.read())]
    return found


def matches(literal, names):
    """A literal is a full name, a printf format with %d, or a prefix the code appends to."""
    if "%d" in literal:
        pattern = re.compile("".join(r"\d+" if part == "%d" else re.escape(part) for part in re.split(r"(%d)", literal)))
        return any(pattern.fullmatch(n) for n in names)
    if literal.endswith((".png", ".jpg")):
        return literal in names
    return any(n.startswith(literal) for n in names)


def check_sources(repo, assets):
    core = os.path.join(repo, "core")
    if not os.path.isdir(core):
        return []
    entries, problems = read_manifest(assets)
    shipped = {n for n in entries if os.path.isfile(os.path.join(assets, n))}
    for path, literal in referenced_names(core):
        if not matches(literal, shipped):
            problems.append(f"{os.path.relpath(path, repo)}: \"{literal}\" names no shipped picture")
    return problems


def check_fonts(repo, assets):
    problems = []
    for name in FONTS:
        path = os.path.join(assets, name)
        if not os.path.isfile(path):
            problems.append(f"{name}: missing; run tools/setup")
            continue
        with open(path, "rb") as f:
            if f.read(4) not in FONT_MAGIC:
                problems.append(f"{name}: not a TrueType/OpenType file")
    return problems


CHECKS = {
    "reproducible": check_reproducible,
    "manifest": check_manifest,
    "sources": check_sources,
    "fonts": check_fonts,
}


def main():
    parser = argparse.ArgumentParser(description="asset checks")
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--repo", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    repo = os.path.abspath(args.repo)
    problems = CHECKS[args.check](repo, os.path.join(repo, "assets"))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
