#!/usr/bin/env python3
"""Writes the SVG sources of the promotion catalogue's art: for each of the maker's other apps an
icon, a logo plate (the name is set on it by the game, in the title face) and a screenshot.

Usage: promotion.py OUT_DIR      writes OUT_DIR/<resource path>.svg
       promotion.py --list       prints the resource paths it writes, one a line
"""
import math
import os
import random
import sys

import palette as P

# Each app: its colours (deep, bright, accent) and what its game is drawn with.
APPS = {
    "Fizzleton": ("#2b1d5c", "#5b3fc4", "#ff8fb8", "bubbles"),
    "Brackenlow": ("#173d22", "#3f8a4d", "#f2c14e", "cards"),
    "Pebblewick": ("#5a3320", "#c9824f", "#ffe1a8", "tiles"),
}

ICON, LABEL_W, LABEL_H, SCREEN_W, SCREEN_H = 256, 420, 105, 640, 360


def svg(w, h, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
        f"<defs>{defs}</defs>{body}</svg>\n"
    )


def gradient(gid, top, bottom):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient>"
    )


def shade(gid):
    return (
        f'<filter id="{gid}" x="-20%" y="-20%" width="140%" height="140%">'
        '<feGaussianBlur in="SourceAlpha" stdDeviation="3"/><feOffset dy="3" result="b"/>'
        '<feComponentTransfer in="b" result="s"><feFuncA type="linear" slope="0.35"/>'
        "</feComponentTransfer>"
        '<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    )


def bubble(x, y, r, colour):
    return (
        f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{colour}"/>'
        f'<circle cx="{x - r * 0.35:.1f}" cy="{y - r * 0.35:.1f}" r="{r * 0.28:.1f}" '
        'fill="#ffffff" opacity="0.55"/>'
    )


def card(x, y, w, h, angle, mark, colour):
    return (
        f'<g transform="translate({x},{y}) rotate({angle})">'
        f'<rect x="{-w / 2}" y="{-h / 2}" width="{w}" height="{h}" rx="{w * 0.1:.1f}" '
        f'fill="{P.PAPER}" stroke="{P.PAPER_EDGE}" stroke-width="2"/>'
        f'<circle cx="0" cy="0" r="{w * 0.2:.1f}" fill="{colour}"/>'
        f'<rect x="{-w / 2 + w * 0.12:.1f}" y="{-h / 2 + h * 0.08:.1f}" width="{w * 0.16:.1f}" '
        f'height="{h * 0.16:.1f}" rx="2" fill="{mark}"/></g>'
    )


def tile(x, y, s, colour, dot):
    return (
        f'<rect x="{x}" y="{y}" width="{s}" height="{s}" rx="{s * 0.18:.1f}" fill="{P.PAPER}" '
        f'stroke="{P.PAPER_EDGE}" stroke-width="2"/>'
        f'<rect x="{x + s * 0.3:.1f}" y="{y + s * 0.3:.1f}" width="{s * 0.4:.1f}" '
        f'height="{s * 0.4:.1f}" rx="{s * 0.08:.1f}" fill="{colour}" opacity="{dot}"/>'
    )


def motif(kind, deep, bright, accent, cx, cy, size, seed):
    """The game's own shapes, about `size` units across, around (cx, cy)."""
    rng = random.Random(seed)
    if kind == "bubbles":
        out = []
        for i in range(6):
            a = i / 6 * 2 * math.pi + 0.5
            d = size * 0.34
            out.append(bubble(cx + d * math.cos(a), cy + d * math.sin(a), size * 0.11,
                              ["#8fd3ff", "#ffd36b", "#9ef0b0"][i % 3]))
        out.append(bubble(cx, cy, size * 0.19, accent))
        return "".join(out)
    if kind == "cards":
        w, h = size * 0.38, size * 0.54
        return "".join(card(cx + (i - 1) * w * 0.55, cy + abs(i - 1) * h * 0.06, w, h,
                            (i - 1) * 14, [P.RED, P.INK, P.RED][i], bright) for i in range(3))
    s = size * 0.3
    out = []
    for row in range(2):
        for col in range(3):
            out.append(tile(cx - 1.5 * s - 4 + col * (s + 4), cy - s - 2 + row * (s + 4), s,
                            [deep, bright, accent][(row + col) % 3], 0.6 + 0.4 * rng.random()))
    return "".join(out)


def icon(name):
    deep, bright, accent, kind = APPS[name]
    defs = gradient("g", bright, deep) + shade("s")
    body = (
        f'<rect x="8" y="8" width="{ICON - 16}" height="{ICON - 16}" rx="52" fill="url(#g)"/>'
        f'<rect x="8" y="8" width="{ICON - 16}" height="{ICON - 16}" rx="52" fill="none" '
        'stroke="#ffffff" stroke-opacity="0.25" stroke-width="3"/>'
        f'<g filter="url(#s)">{motif(kind, deep, bright, accent, ICON / 2, ICON / 2, 170, name)}</g>'
    )
    return svg(ICON, ICON, body, defs)


def label(name):
    deep, bright, accent, kind = APPS[name]
    defs = gradient("g", bright, deep) + shade("s")
    h = LABEL_H - 12
    body = (
        f'<rect x="6" y="4" width="{LABEL_W - 12}" height="{h}" rx="{h / 2}" fill="url(#g)" '
        'filter="url(#s)"/>'
        f'<rect x="10" y="8" width="{LABEL_W - 20}" height="{h - 8}" rx="{(h - 8) / 2}" '
        f'fill="none" stroke="{accent}" stroke-width="3" stroke-opacity="0.8"/>'
        f"{motif(kind, deep, bright, accent, 52, LABEL_H / 2 - 2, 66, name + 'L')}"
        f"{motif(kind, deep, bright, accent, LABEL_W - 52, LABEL_H / 2 - 2, 66, name + 'R')}"
    )
    return svg(LABEL_W, LABEL_H, body, defs)


def screen(name):
    deep, bright, accent, kind = APPS[name]
    rng = random.Random(name)
    defs = gradient("g", bright, deep) + shade("s")
    parts = [f'<rect width="{SCREEN_W}" height="{SCREEN_H}" rx="18" fill="url(#g)"/>']
    # A bar along the top, as the game's own header.
    parts.append(f'<rect x="16" y="14" width="{SCREEN_W - 32}" height="40" rx="20" '
                 f'fill="{deep}" opacity="0.6"/>')
    parts.append(f'<rect x="30" y="26" width="120" height="16" rx="8" fill="{accent}"/>')
    parts.append(f'<circle cx="{SCREEN_W - 44}" cy="34" r="12" fill="{P.GOLD}"/>')
    if kind == "bubbles":
        colours = [accent, "#8fd3ff", "#ffd36b", "#9ef0b0"]
        for row in range(5):
            for col in range(13):
                x = 50 + col * 45 + (22 if row % 2 else 0)
                if x > SCREEN_W - 30:
                    continue
                parts.append(bubble(x, 90 + row * 40, 19, rng.choice(colours)))
        parts.append(bubble(SCREEN_W / 2, SCREEN_H - 40, 24, accent))
    elif kind == "cards":
        for col in range(7):
            for depth in range(col % 4 + 1):
                parts.append(card(70 + col * 84, 120 + depth * 34, 64, 90, 0,
                                  [P.RED, P.INK][(col + depth) % 2], bright))
    else:
        for row in range(4):
            for col in range(8):
                lit = rng.random() < 0.35
                parts.append(tile(100 + col * 56, 68 + row * 54, 48,
                                  accent if lit else bright, 0.9 if lit else 0.5))
        for i in range(6):
            parts.append(tile(152 + i * 56, SCREEN_H - 64, 48, deep, 0.8))
    body = f'<g filter="url(#s)">{"".join(parts)}</g>'
    return svg(SCREEN_W, SCREEN_H, body, defs)


def sources():
    out = {}
    for name in APPS:
        out[f"Promo/{name}/Icon"] = icon(name)
        out[f"Promo/{name}/Label"] = label(name)
        out[f"Promo/{name}/Screen"] = screen(name)
    return out


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(sources()))
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for path, text in sources().items():
        target = os.path.join(argv[1], path + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        P.write_if_changed(target, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
