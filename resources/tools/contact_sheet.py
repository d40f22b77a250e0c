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

CELL = 160  # pixels a thumbnail may take in each direction
LABEL = 40
COLUMNS = 13
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def order(rel):
    """Card faces suit by suit from ace to king, then everything else by name."""
    name = os.path.splitext(os.path.basename(rel))[0]
    if rel.startswith("Cards") and name[:-1] in RANKS and name[-1] in "CDHS":
        return (0, "CDHS".index(name[-1]), RANKS.index(name[:-1]), "")
    return (1, 0, 0, rel)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, target = argv[1], argv[2]
    pictures = sorted(
        (
            os.path.relpath(os.path.join(d, f), root)
        for d, _, files in os.walk(root)
        for f in files
        if f.endswith(".png")
        ),
        key=order,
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
            href = quoteattr(rel)
            items.append(
                f'<rect x="{x0}" y="{y0}" width="{CELL}" height="{CELL}" fill="#0e4a3e"/>'
                f'<image x="{x0 + (CELL - tw) / 2}" y="{y0 + (CELL - th) / 2}" width="{tw}" '
                f'height="{th}" xlink:href={href}/>'
                f'<text x="{x0 + CELL / 2}" y="{y0 + CELL + 16}" text-anchor="middle" '
                f'font-family="Inter" font-size="13" fill="#d8e6e1">'
                f"{escape(os.path.splitext(rel.split(os.sep, 1)[-1])[0])}</text>"
                f'<text x="{x0 + CELL / 2}" y="{y0 + CELL + 32}" text-anchor="middle" '
                f'font-family="Inter" font-size="12" fill="#9fbdb4">{w} x {h} px</text>'
            )
        y += ((len(rels) + COLUMNS - 1) // COLUMNS) * (CELL + LABEL + 16) + 8
    width = 16 + COLUMNS * (CELL + 16)
    sheet = (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{width}" height="{y + 16}"><rect width="100%" height="100%" fill="#145c4c"/>'
        + "".join(items)
        + "</svg>"
    )
    # the renderer loads pictures only from the sheet's own folder and below
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=root, delete=False) as f:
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
