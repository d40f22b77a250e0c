#!/usr/bin/env python3
"""Writes the SVG sources of the 52 card faces and the joker face.

A card is 180 x 252 units. The rank sits large at the top left with its suit right under it, so a
card reads from a strip 60 units wide when fanned; a large suit or a figure fills the rest.

Usage: cards.py OUT_DIR      writes OUT_DIR/Cards/<name>.svg
       cards.py --list       prints the resource paths it writes, one a line
"""
import os
import sys

import palette as P

W, H = 180, 252
RADIUS = 14

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUITS = {"C": "club", "D": "diamond", "S": "spade", "H": "heart"}
RED_SUITS = {"D", "H"}

# Suit outlines in a 100 x 100 box.
SUIT_PATHS = {
    "heart": "M50,93 C22,70 3,52 3,31 C3,15 15,5 29,5 C39,5 46,11 50,20 "
    "C54,11 61,5 71,5 C85,5 97,15 97,31 C97,52 78,70 50,93 Z",
    "diamond": "M50,2 C61,21 75,37 91,50 C75,63 61,79 50,98 C39,79 25,63 9,50 C25,37 39,21 50,2 Z",
    "spade": "M50,3 C62,21 96,39 96,61 C96,77 85,86 72,86 C63,86 56,81 53,75 "
    "C54,85 58,92 67,98 L33,98 C42,92 46,85 47,75 C44,81 37,86 28,86 "
    "C15,86 4,77 4,61 C4,39 38,21 50,3 Z",
    "club": "M50,6 A21,21 0 0 1 66.5,40 A21,21 0 1 1 54,72 C55,84 59,92 67,98 L33,98 "
    "C41,92 45,84 46,72 A21,21 0 1 1 33.5,40 A21,21 0 0 1 50,6 Z",
}


def suit_colour(suit):
    return P.RED if suit in RED_SUITS else P.INK


def suit_shape(suit, cx, cy, size, fill):
    """The suit symbol centred on (cx, cy), `size` units across."""
    s = size / 100.0
    return (
        f'<path transform="translate({cx - size / 2:.2f},{cy - size / 2:.2f}) scale({s:.4f})" '
        f'd="{SUIT_PATHS[SUITS[suit]]}" fill="{fill}"/>'
    )


def paper():
    """The plain card: paper with a faint edge, shared by every face."""
    return (
        '<defs><linearGradient id="paper" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.PAPER_LIGHT}"/><stop offset="1" stop-color="{P.PAPER_DARK}"/>'
        "</linearGradient></defs>"
        f'<rect x="0.75" y="0.75" width="{W - 1.5}" height="{H - 1.5}" rx="{RADIUS}" '
        f'fill="url(#paper)" stroke="{P.PAPER_EDGE}" stroke-width="1.5"/>'
    )


def rank_text(rank, fill):
    """Rank in the title face; "10" is set tighter to fit the strip (a scaled text would lose its
    centre in the renderer)."""
    size, x, spacing = (56, 33, ' letter-spacing="-4"') if rank == "10" else (60, 31, "")
    return (
        f'<text x="{x}" y="66" text-anchor="middle" font-family="Roboto Slab" font-weight="700" '
        f'font-size="{size}"{spacing} fill="{fill}">{rank}</text>'
    )


def corner(rank, suit):
    colour = suit_colour(suit)
    return rank_text(rank, colour) + suit_shape(suit, 31, 96, 38, colour)


def figure(rank, suit):
    """Jack, queen and king: three friendly busts in the suit's colour, in a framed panel."""
    colour = suit_colour(suit)
    red = suit in RED_SUITS
    back = "#f6e4df" if red else "#e4e7ee"
    trim = P.GOLD
    skin, skin_shade, cheek = "#f4d3b6", "#e6b996", "#eea9a0"
    x0, y0, pw, ph = 62, 46, 106, 194
    parts = [
        # the clip is given in the panel's own space, where the group below draws
        f'<clipPath id="panel"><rect width="{pw}" height="{ph}" rx="12"/></clipPath>',
        f'<rect x="{x0}" y="{y0}" width="{pw}" height="{ph}" rx="12" fill="{back}"/>',
        f'<g clip-path="url(#panel)" transform="translate({x0},{y0})">',
        # the bust is drawn small and enlarged about its base, so that it fills the panel
        '<g transform="translate(53,200) scale(1.32) translate(-53,-190)">',
    ]
    cx = pw / 2
    eyes = (
        f'<path d="M{cx - 13},{120} q5,5 10,0 M{cx + 3},{120} q5,5 10,0" fill="none" '
        f'stroke="{P.INK}" stroke-width="2.6" stroke-linecap="round"/>'
    )
    cheeks = (
        f'<circle cx="{cx - 15}" cy="129" r="4.5" fill="{cheek}" opacity="0.7"/>'
        f'<circle cx="{cx + 15}" cy="129" r="4.5" fill="{cheek}" opacity="0.7"/>'
    )
    head = f'<ellipse cx="{cx}" cy="118" rx="24" ry="27" fill="{skin}"/>'
    neck = f'<rect x="{cx - 9}" y="136" width="18" height="20" fill="{skin_shade}"/>'
    if rank == "K":
        hair = "#7a5230"
        parts += [
            # robe with an ermine collar
            f'<path d="M4,200 C4,168 22,152 {cx},152 C{pw - 22},152 {pw - 4},168 {pw - 4},200 Z" '
            f'fill="{colour}"/>',
            neck,
            f'<path d="M18,166 C30,156 42,152 {cx},152 C{pw - 42},152 {pw - 30},156 {pw - 18},166 '
            f'L{pw - 26},176 C{pw - 40},168 40,168 26,176 Z" fill="{P.PAPER}"/>',
            f'<circle cx="32" cy="166" r="2" fill="{P.INK}"/><circle cx="{cx}" cy="159" r="2" '
            f'fill="{P.INK}"/><circle cx="{pw - 32}" cy="166" r="2" fill="{P.INK}"/>',
            f'<ellipse cx="{cx - 25}" cy="116" rx="5" ry="8" fill="{hair}"/>'
            f'<ellipse cx="{cx + 25}" cy="116" rx="5" ry="8" fill="{hair}"/>',
            head,
            # beard and moustache
            f'<path d="M{cx - 24},118 C{cx - 24},146 {cx - 12},158 {cx},158 C{cx + 12},158 '
            f'{cx + 24},146 {cx + 24},118 C{cx + 18},134 {cx + 10},138 {cx},138 '
            f'C{cx - 10},138 {cx - 18},134 {cx - 24},118 Z" fill="{hair}"/>',
            f'<path d="M{cx - 13},136 C{cx - 8},131 {cx - 3},131 {cx},134 C{cx + 3},131 '
            f'{cx + 8},131 {cx + 13},136 C{cx + 7},137 {cx + 3},137 {cx},136 C{cx - 3},137 '
            f'{cx - 7},137 {cx - 13},136 Z" fill="#5e3d22"/>',
            eyes,
            cheeks,
            # crown with three points and jewels
            f'<path d="M{cx - 24},100 L{cx - 27},72 L{cx - 14},86 L{cx},64 L{cx + 14},86 '
            f'L{cx + 27},72 L{cx + 24},100 Z" fill="{trim}" stroke="#d89f2c" stroke-width="1.5" '
            f'stroke-linejoin="round"/>',
            f'<rect x="{cx - 25}" y="94" width="50" height="8" rx="2" fill="#e0a93a"/>',
            f'<circle cx="{cx}" cy="98" r="3" fill="{colour}"/>',
            f'<circle cx="{cx - 27}" cy="72" r="3" fill="{trim}"/><circle cx="{cx}" cy="64" r="3" '
            f'fill="{trim}"/><circle cx="{cx + 27}" cy="72" r="3" fill="{trim}"/>',
            suit_shape(suit, cx, 176, 18, trim),
        ]
    elif rank == "Q":
        hair = "#4a2e22"
        parts += [
            # long hair behind the shoulders
            f'<path d="M{cx - 30},112 C{cx - 34},84 {cx - 18},88 {cx},88 C{cx + 18},88 '
            f'{cx + 34},84 {cx + 30},112 L{cx + 34},170 L{cx - 34},170 Z" fill="{hair}"/>',
            f'<path d="M2,200 C4,170 20,156 {cx},156 C{pw - 20},156 {pw - 4},170 {pw - 2},200 Z" '
            f'fill="{colour}"/>',
            neck,
            # neckline and necklace
            f'<path d="M{cx - 18},156 L{cx},178 L{cx + 18},156 Z" fill="{skin_shade}"/>',
            f'<path d="M{cx - 15},157 Q{cx},172 {cx + 15},157" fill="none" stroke="{trim}" '
            f'stroke-width="2.5"/>',
            f'<circle cx="{cx}" cy="166" r="3.5" fill="{trim}"/>',
            head,
            # fringe parted in the middle
            f'<path d="M{cx - 25},118 C{cx - 26},96 {cx - 12},90 {cx},94 C{cx + 12},90 '
            f'{cx + 26},96 {cx + 25},118 C{cx + 18},104 {cx + 6},100 {cx},100 '
            f'C{cx - 6},100 {cx - 18},104 {cx - 25},118 Z" fill="{hair}"/>',
            eyes,
            cheeks,
            f'<path d="M{cx - 6},134 Q{cx},139 {cx + 6},134" fill="none" stroke="{P.RED}" '
            f'stroke-width="2.5" stroke-linecap="round"/>',
            f'<circle cx="{cx - 24}" cy="130" r="3" fill="{trim}"/><circle cx="{cx + 24}" '
            f'cy="130" r="3" fill="{trim}"/>',
            # low crown with rounded points
            f'<path d="M{cx - 20},96 L{cx - 22},80 Q{cx - 15},88 {cx - 10},78 Q{cx - 5},86 {cx},74 '
            f'Q{cx + 5},86 {cx + 10},78 Q{cx + 15},88 {cx + 22},80 L{cx + 20},96 Z" '
            f'fill="{trim}" stroke="#d89f2c" stroke-width="1.5" stroke-linejoin="round"/>',
            f'<circle cx="{cx}" cy="74" r="3" fill="{trim}"/>',
            suit_shape(suit, cx, 173, 12, P.PAPER),
        ]
    else:  # jack
        hair = "#b0653a"
        parts += [
            # tunic with a collar and buttons
            f'<path d="M6,200 C6,168 24,154 {cx},154 C{pw - 24},154 {pw - 6},168 {pw - 6},200 Z" '
            f'fill="{colour}"/>',
            neck,
            f'<path d="M{cx - 20},154 L{cx},166 L{cx + 20},154 L{cx + 16},150 L{cx - 16},150 Z" '
            f'fill="{P.PAPER}"/>',
            f'<circle cx="{cx}" cy="170" r="3" fill="{trim}"/>'
            f'<circle cx="{cx}" cy="180" r="3" fill="{trim}"/>',
            head,
            # short hair under the cap
            f'<path d="M{cx - 25},122 C{cx - 27},104 {cx - 14},96 {cx},96 C{cx + 14},96 '
            f'{cx + 27},104 {cx + 25},122 C{cx + 20},110 {cx + 10},106 {cx},106 '
            f'C{cx - 10},106 {cx - 20},110 {cx - 25},122 Z" fill="{hair}"/>',
            eyes,
            cheeks,
            f'<path d="M{cx - 7},134 Q{cx},140 {cx + 7},134" fill="none" stroke="{P.INK}" '
            f'stroke-width="2.4" stroke-linecap="round"/>',
            # a soft cap with a band and a feather
            f'<path d="M{cx + 12},86 C{cx + 16},66 {cx + 26},54 {cx + 38},48 '
            f'C{cx + 36},64 {cx + 28},78 {cx + 12},86 Z" fill="{trim}"/>',
            f'<path d="M{cx + 14},84 C{cx + 22},70 {cx + 28},62 {cx + 36},51" fill="none" '
            f'stroke="#d89f2c" stroke-width="1.5"/>',
            f'<path d="M{cx - 30},104 C{cx - 34},78 {cx - 14},70 {cx + 4},72 C{cx + 24},74 '
            f'{cx + 36},86 {cx + 32},104 Z" fill="{colour}"/>',
            f'<rect x="{cx - 31}" y="99" width="63" height="8" rx="4" fill="{trim}"/>',
            suit_shape(suit, cx + 16, 88, 12, trim),
        ]
    parts.append("</g></g>")
    # a thin frame in the suit's colour keeps the panel crisp on the paper
    parts.append(
        f'<rect x="{x0}" y="{y0}" width="{pw}" height="{ph}" rx="12" fill="none" '
        f'stroke="{colour}" stroke-opacity="0.35" stroke-width="1.5"/>'
    )
    return "".join(parts)


def face(rank, suit):
    colour = suit_colour(suit)
    body = [paper(), corner(rank, suit)]
    if rank in ("J", "Q", "K"):
        body.append(figure(rank, suit))
    elif rank == "A":
        body.append(suit_shape(suit, 112, 170, 104, colour))
    else:
        body.append(suit_shape(suit, 118, 184, 82, colour))
    return svg(body)


def joker():
    """Red-free, so that it never reads as a heart or a diamond: a star, the word, a jester's cap."""
    purple, dark, gold = P.JOKER, P.JOKER_DARK, P.GOLD
    star = (
        "M0,-20 L5.9,-8.1 19,-6.2 9.5,3.1 11.8,16.2 0,10 -11.8,16.2 -9.5,3.1 -19,-6.2 -5.9,-8.1 Z"
    )
    letters = "".join(
        f'<text x="31" y="{92 + i * 31}" text-anchor="middle" font-family="Roboto Slab" '
        f'font-weight="700" font-size="30" fill="{purple}">{c}</text>'
        for i, c in enumerate("JOKER")
    )
    cap = (
        '<g transform="translate(110,180) scale(0.82)">'
        # three floppy points, each with a bell
        f'<path d="M-44,18 C-54,-10 -62,-34 -70,-42 C-46,-40 -28,-24 -16,-2 Z" fill="{purple}"/>'
        f'<path d="M44,18 C54,-10 62,-34 70,-42 C46,-40 28,-24 16,-2 Z" fill="{purple}"/>'
        f'<path d="M-24,14 C-18,-18 -8,-50 0,-60 C8,-50 18,-18 24,14 Z" fill="{dark}"/>'
        f'<circle cx="-70" cy="-42" r="8" fill="{gold}"/>'
        f'<circle cx="70" cy="-42" r="8" fill="{gold}"/>'
        f'<circle cx="0" cy="-62" r="8" fill="{gold}"/>'
        f'<rect x="-48" y="12" width="96" height="20" rx="10" fill="{gold}"/>'
        f'<circle cx="-28" cy="22" r="4" fill="{purple}"/><circle cx="0" cy="22" r="4" '
        f'fill="{purple}"/><circle cx="28" cy="22" r="4" fill="{purple}"/>'
        "</g>"
    )
    return svg([paper(), f'<path transform="translate(31,32)" d="{star}" fill="{purple}"/>', letters, cap])


def svg(body):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
        + "".join(body)
        + "</svg>\n"
    )


def sources():
    """Resource path (without extension) -> SVG text."""
    out = {f"Cards/{r}{s}": face(r, s) for s in SUITS for r in RANKS}
    out["Cards/Joker"] = joker()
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
