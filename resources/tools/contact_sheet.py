#!/usr/bin/env python3
"""Assembles every baked PNG into one contact sheet, so that a person can look at the art at once.

Usage: contact_sheet.py RESOURCE_DIR OUT.png
"""
import os
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape, quoteattr

CELL = 200  # pixels a thumbnail may take in each direction
LABEL = 26
COLUMNS = 10


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, target = argv[1], argv[2]
    pictures = sorted(
        os.path.relpath(os.path.join(d, f), root)
        for d, _, files in os.walk(root)
        for f in files
        if f.endswith(".png")
    )
    # one row group per top folder, so cards, buttons and widgets sit together
    groups = {}
    for rel in pictures:
        groups.setdefault(rel.split(os.sep)[0] if os.sep in rel else "(top)", []).append(rel)
    items, y = [], 16
    for name, rels in groups.items():
        items.append(
            f'<text x="16" y="{y + 30}" font-family="Inter" font-weight="600" font-size="28" '
            f'fill="#fbf7ee">{escape(name)}</text>'
        )
        y += 44
        for i, rel in enumerate(rels):
            col, row = i % COLUMNS, i // COLUMNS
            w, h = png_size(os.path.join(root, rel))
            scale = min(1.0, CELL / w, CELL / h)
            tw, th = w * scale, h * scale
            x0 = 16 + col * (CELL + 16)
            y0 = y + row * (CELL + LABEL + 16)
            href = quoteattr("file://" + os.path.abspath(os.path.join(root, rel)))
            items.append(
                f'<rect x="{x0}" y="{y0}" width="{CELL}" height="{CELL}" fill="#0e4a3e"/>'
                f'<image x="{x0 + (CELL - tw) / 2}" y="{y0 + (CELL - th) / 2}" width="{tw}" '
                f'height="{th}" xlink:href={href}/>'
                f'<text x="{x0 + CELL / 2}" y="{y0 + CELL + 20}" text-anchor="middle" '
                f'font-family="Inter" font-size="15" fill="#d8e6e1">'
                f"{escape(os.path.splitext(rel)[0])} {w}x{h}</text>"
            )
        y += ((len(rels) + COLUMNS - 1) // COLUMNS) * (CELL + LABEL + 16) + 8
    width = 16 + COLUMNS * (CELL + 16)
    sheet = (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{y + 16}"><rect width="100%" height="100%" fill="#145c4c"/>'
        + "".join(items)
        + "</svg>"
    )
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(sheet)
        source = f.name
    try:
        subprocess.run(["rsvg-convert", "--output", target, source], check=True)
    finally:
        os.unlink(source)
    print(f"{target}: {len(pictures)} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
