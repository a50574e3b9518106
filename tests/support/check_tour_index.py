#!/usr/bin/env python3
"""Checks the tour's index.tsv against the PNGs beside it.

Each line: the screen identifier (empty for pages that are not screens), the class name, the PNG's
file name. Every PNG of the folder is listed once, every listed PNG exists, and every screen
identifier of the expected list has at least one page.
"""
import os
import sys


def main(folder, expected_ids):
    problems = []
    listed = []
    shown = {}
    with open(os.path.join(folder, "index.tsv"), encoding="utf-8") as index:
        for number, line in enumerate(index.read().splitlines(), 1):
            fields = line.split("\t")
            if len(fields) != 3:
                problems.append(f"line {number}: {len(fields)} fields, not 3: {line!r}")
                continue
            screen, class_name, png = fields
            if screen and not (screen.isdigit() and 1 <= int(screen) <= 40):
                problems.append(f"line {number}: screen identifier {screen!r} is not 1 to 40")
            if not class_name:
                problems.append(f"line {number}: no class name")
            if not png.endswith(".png") or not os.path.isfile(os.path.join(folder, png)):
                problems.append(f"line {number}: {png!r} is not a PNG of the folder")
            listed.append(png)
            if screen.isdigit():
                shown.setdefault(int(screen), set()).add(class_name)
    for png in sorted(set(p for p in os.listdir(folder) if p.endswith(".png"))):
        if listed.count(png) != 1:
            problems.append(f"{png} is listed {listed.count(png)} times")
    for screen, classes in sorted(shown.items()):
        if len(classes) != 1:
            problems.append(f"screen {screen} has several class names: {sorted(classes)}")
    for screen in expected_ids:
        if screen not in shown:
            problems.append(f"screen {screen} has no page")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], [int(i) for i in sys.argv[2].split(",") if i]))
