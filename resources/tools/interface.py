#!/usr/bin/env python3
"""Writes the SVG sources of the interface art that comes in families: buttons in their four looks,
the nine-slice panels and frames, and the seat markers in the four seat colours.

Every nine-slice piece is drawn at its smallest size; resources/README.md gives its insets.

Usage: interface.py OUT_DIR      writes OUT_DIR/<resource path>.svg
       interface.py --list       prints the resource paths it writes, one a line
"""
import os
import sys

import palette as P
from cards import SUIT_PATHS

STATES = ["", "Hover", "Pressed", "Disabled"]


def svg(w, h, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
        f"<defs>{defs}</defs>{body}</svg>\n"
    )


def shadow_filter(fid, w, h, blur, dy, alpha):
    """A drop shadow from blur, offset and merge (the renderer hides feDropShadow elements)."""
    return (
        f'<filter id="{fid}" x="0" y="0" width="{w}" height="{h}" filterUnits="userSpaceOnUse">'
        f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
        f'<feOffset dy="{dy}" result="b"/>'
        f'<feComponentTransfer in="b" result="s"><feFuncA type="linear" slope="{alpha}"/>'
        "</feComponentTransfer>"
        '<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    )


def gradient(gid, top, bottom):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient>"
    )


# Pill buttons: 88 units tall, drawn 200 wide on a 232 x 120 canvas; insets 60 on every side.
BUTTON_W, BUTTON_H = 232, 120


def pill_button(kind, state):
    x, y, w, h = 16, 12, 200, 88
    pressed = state == "Pressed"
    if pressed:
        y += 3
    if kind == "Primary":
        top, bottom, edge = {
            "": (P.GOLD_LIGHT, P.GOLD_DARK, "#c98a1f"),
            "Hover": ("#ffe59c", "#f2b842", "#d4952a"),
            "Pressed": ("#efc35a", "#d69523", "#b97a16"),
            "Disabled": ("#8f9a94", "#7d8883", "#6b7571"),
        }[state]
        highlight = 0.0 if state == "Disabled" else 0.5
    else:
        top, bottom, edge = {
            "": ("#0f3631", P.PANEL, "#2f5a53"),
            "Hover": ("#16463f", "#0e3530", "#4b7a71"),
            "Pressed": ("#082420", "#061c19", "#24473f"),
            "Disabled": ("#12302c", "#0e2926", "#1f3d38"),
        }[state]
        highlight = 0.0 if state == "Disabled" else 0.12
    disabled = state == "Disabled"
    # a disabled button lies flat and faded
    look = ' opacity="0.55"' if disabled else ' filter="url(#shadow)"'
    blur, dy, alpha = (3, 1.5, 0.3) if pressed else (5, 4, 0.4)
    defs = gradient("fill", top, bottom) + shadow_filter("shadow", BUTTON_W, BUTTON_H, blur, dy, alpha)
    r = h / 2
    body = (
        f"<g{look}>"
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#fill)" '
        f'stroke="{edge}" stroke-width="2"/>'
        # a thin light line along the top edge, as if lit from above
        f'<path d="M{x + r},{y + 4} H{x + w - r}" stroke="#ffffff" '
        f'stroke-opacity="{highlight:.2f}" stroke-width="2" stroke-linecap="round"/>'
        "</g>"
    )
    return svg(BUTTON_W, BUTTON_H, body, defs)


# Round icon buttons: 92 units across on a 120 x 120 canvas, 2 units above the middle to leave
# room for the shadow.
def round_button(state):
    cx, cy, r = 60, 58, 46
    if state == "Pressed":
        cy += 3
    fill, edge = {
        "": ("#0d302b", "#ffffff33"),
        "Hover": ("#164640", "#ffffff55"),
        "Pressed": ("#072220", "#ffffff22"),
        "Disabled": ("#0b2926", "#ffffff14"),
    }[state]
    colour, alpha_hex = edge[:7], edge[7:]
    edge_opacity = int(alpha_hex, 16) / 255
    blur, dy, alpha = (3, 1.5, 0.3) if state == "Pressed" else (5, 4, 0.45)
    opacity = ' opacity="0.6"' if state == "Disabled" else ""
    shadow = "" if state == "Disabled" else ' filter="url(#shadow)"'
    defs = shadow_filter("shadow", 120, 120, blur, dy, alpha)
    body = (
        f'<g{opacity}{shadow}><circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" fill-opacity="0.92" '
        f'stroke="{colour}" stroke-opacity="{edge_opacity:.2f}" stroke-width="2"/></g>'
    )
    return svg(120, 120, body, defs)


def panel():
    """Rounded panel: 96 x 96 drawn on 128 x 128 with its shadow; insets 40."""
    defs = shadow_filter("shadow", 128, 128, 6, 3, 0.45)
    body = (
        '<g filter="url(#shadow)">'
        f'<rect x="16" y="16" width="96" height="96" rx="24" fill="{P.PANEL}" fill-opacity="0.92"/>'
        "</g>"
        '<rect x="17" y="17" width="94" height="94" rx="23" fill="none" stroke="#ffffff" '
        'stroke-opacity="0.06" stroke-width="2"/>'
    )
    return svg(128, 128, body, defs)


def area():
    """A meld area: faintly lighter felt with a thin edge; 96 x 96, insets 28."""
    body = (
        '<rect x="2" y="2" width="92" height="92" rx="22" fill="#ffffff" fill-opacity="0.045" '
        'stroke="#ffffff" stroke-opacity="0.16" stroke-width="2"/>'
    )
    return svg(96, 96, body)


def dialog(fill, edge=None):
    """A dialog frame with a deep shadow; 136 x 136 drawn on 200 x 200; insets 68."""
    defs = shadow_filter("shadow", 200, 200, 12, 8, 0.5)
    body = (
        '<g filter="url(#shadow)">'
        f'<rect x="32" y="32" width="136" height="136" rx="36" fill="{fill}"/></g>'
    )
    if edge:
        body += (
            f'<rect x="33" y="33" width="134" height="134" rx="35" fill="none" stroke="{edge}" '
            'stroke-opacity="0.1" stroke-width="2"/>'
        )
    return svg(200, 200, body, defs)


def pill():
    """The pill behind a balance: 76 units tall on a 140 x 92 canvas; insets 46."""
    body = (
        f'<rect x="8" y="8" width="124" height="76" rx="38" fill="{P.PANEL}" fill-opacity="0.9"/>'
        '<rect x="9" y="9" width="122" height="74" rx="37" fill="none" stroke="#ffffff" '
        'stroke-opacity="0.06" stroke-width="2"/>'
    )
    return svg(140, 92, body)


def badge():
    """A gold badge for a count: 40 units tall on a 56 x 56 canvas; insets 28."""
    defs = shadow_filter("shadow", 56, 56, 2, 2, 0.4)
    body = (
        '<g filter="url(#shadow)">'
        f'<rect x="8" y="6" width="40" height="40" rx="20" fill="{P.GOLD}" stroke="#d89f2c" '
        'stroke-width="1.5"/></g>'
    )
    return svg(56, 56, body, defs)


def rounded():
    """A plain white rounded rectangle for rows and bars, tinted at run time; insets 16."""
    return svg(48, 48, '<rect width="48" height="48" rx="12" fill="#ffffff"/>')


def glow_frame():
    """The gold frame and halo around a tappable pile or area; 160 x 160, insets 60."""
    defs = (
        '<filter id="halo" x="0" y="0" width="160" height="160" filterUnits="userSpaceOnUse">'
        '<feGaussianBlur stdDeviation="7"/></filter>'
        '<mask id="outside" maskUnits="userSpaceOnUse" x="0" y="0" width="160" height="160">'
        '<rect width="160" height="160" fill="#ffffff"/>'
        '<rect x="32" y="32" width="96" height="96" rx="18" fill="#000000"/></mask>'
    )
    body = (
        '<g mask="url(#outside)"><rect x="28" y="28" width="104" height="104" rx="22" fill="none" '
        f'stroke="{P.GOLD}" stroke-width="14" filter="url(#halo)"/></g>'
        f'<rect x="29" y="29" width="102" height="102" rx="21" fill="none" stroke="#f7d774" '
        'stroke-width="3"/>'
    )
    return svg(160, 160, body, defs)


def seat_marker(colour):
    """The strip along the foot of a card laid by a seat; as large as the card, to lie over it."""
    defs = '<clipPath id="card"><rect width="180" height="252" rx="14"/></clipPath>'
    body = f'<rect clip-path="url(#card)" x="0" y="240" width="180" height="12" fill="{colour}"/>'
    return svg(180, 252, body, defs)


def seat_dot(colour):
    return svg(28, 28, f'<circle cx="14" cy="14" r="12" fill="{colour}"/>')


# Light enough to stand out on the round button's dark face.
ICON_LIGHT = P.PAPER
ICON_RED = "#f07480"


def suit_pip(name, cx, cy, size, fill):
    s = size / 100.0
    return (
        f'<path transform="translate({cx - size / 2:.2f},{cy - size / 2:.2f}) scale({s:.4f})" '
        f'd="{SUIT_PATHS[name]}" fill="{fill}"/>'
    )


def sort_face(option):
    """The sort button's face, 64 x 64: suits grouped, ranks rising, or the plain sort mark."""
    if option == "Suit":
        body = (
            suit_pip("spade", 20, 20, 22, ICON_LIGHT)
            + suit_pip("heart", 44, 20, 22, ICON_RED)
            + suit_pip("club", 20, 44, 22, ICON_LIGHT)
            + suit_pip("diamond", 44, 44, 22, ICON_RED)
        )
    elif option == "Rank":
        bars = "".join(
            f'<rect x="{x}" y="{52 - h}" width="12" height="{h}" rx="3" fill="{ICON_LIGHT}"/>'
            for x, h in ((10, 16), (26, 28), (42, 40))
        )
        body = bars + f'<rect x="8" y="54" width="48" height="4" rx="2" fill="{P.GOLD}"/>'
    else:
        body = "".join(
            f'<rect x="12" y="{y}" width="{w}" height="6" rx="3" fill="{ICON_LIGHT}"/>'
            for y, w in ((17, 40), (29, 28), (41, 16))
        )
    return svg(64, 64, body)


def star(cx, cy, r, fill):
    import math

    points = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.45
        angle = math.pi / 2 + k * math.pi / 5
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy - radius * math.sin(angle):.2f}")
    return f'<polygon points="{" ".join(points)}" fill="{fill}"/>'


def mini_card(x, y, w, h, angle=0):
    turn = f' transform="rotate({angle} {x + w / 2} {y + h / 2})"' if angle else ""
    return (
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="3" fill="{P.PAPER}" '
        f'stroke="{P.INK}" stroke-width="2"{turn}/>'
    )


def power_plate(power, side_colour):
    """The dealer's joker power on a plate 156 x 48: its emblem in a gold disc at the left, room
    for the caption on the right, and an edge in the dealing side's colour."""
    cx, cy = 28, 28  # the emblem is drawn for a 56-unit disc, then scaled to the plate
    if power == "Wild":
        emblem = star(cx, cy + 1, 15, P.JOKER)
    elif power == "Double":
        emblem = mini_card(15, 15, 16, 22, -12) + mini_card(25, 17, 16, 22, 10)
    else:
        # a pile cut in two: two halves pushed apart
        emblem = (
            mini_card(12, 17, 13, 22)
            + mini_card(31, 17, 13, 22)
            + f'<rect x="26.5" y="11" width="3" height="34" rx="1.5" fill="{P.RED}"/>'
        )
    body = (
        f'<rect x="1.5" y="1.5" width="153" height="45" rx="22.5" fill="{P.PANEL}" '
        f'fill-opacity="0.95" stroke="{side_colour}" stroke-width="3"/>'
        f'<g transform="scale({48 / 56:.4f})"><circle cx="{cx}" cy="{cy}" r="21" fill="{P.GOLD}"/>'
        f"{emblem}</g>"
    )
    return svg(156, 48, body)

def coin(size):
    """A coin, for coin balances and prices, drawn on a 48-unit grid and shown SIZE units wide."""
    defs = gradient("gold", "#fbdc85", "#e3a52f")
    body = (
        '<circle cx="24" cy="24" r="22" fill="url(#gold)" stroke="#c98a1f" stroke-width="2"/>'
        '<circle cx="24" cy="24" r="14.5" fill="none" stroke="#c98a1f" stroke-width="3"/>'
        '<circle cx="24" cy="24" r="13" fill="#f2c14e"/>'
    )
    return scaled(size, 48, body, defs)


def chip(size):
    """A playing chip, for chip balances and prices: red with a dashed paper ring."""
    body = (
        '<circle cx="24" cy="24" r="22" fill="#c62f3e" stroke="#9e2231" stroke-width="2"/>'
        '<circle cx="24" cy="24" r="16.5" fill="none" stroke="#fbf7ee" stroke-width="5"'
        ' stroke-dasharray="6.48 6.48"/>'
        '<circle cx="24" cy="24" r="12" fill="#c62f3e" stroke="#fbf7ee" stroke-width="1.5"'
        ' stroke-dasharray="3 2"/>'
    )
    return scaled(size, 48, body)


def scaled(size, grid, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}"'
        f' viewBox="0 0 {grid} {grid}"><defs>{defs}</defs>{body}</svg>\n'
    )


def sources():
    out = {}
    for kind in ("Primary", "Secondary"):
        for state in STATES:
            out[f"Buttons/{kind}{state}"] = pill_button(kind, state)
    for state in STATES:
        out[f"Buttons/Round{state}"] = round_button(state)
    out["Widgets/Panel"] = panel()
    out["Widgets/Area"] = area()
    out["Widgets/Dialog"] = dialog(P.PAPER)
    out["Widgets/DialogDark"] = dialog(P.PANEL, edge="#ffffff")
    out["Widgets/Pill"] = pill()
    out["Widgets/Badge"] = badge()
    out["Widgets/Rounded"] = rounded()
    out["Widgets/GlowFrame"] = glow_frame()
    # The currencies at balance size, and large for the pages that feature them.
    out["Widgets/Coin"] = coin(48)
    out["Widgets/Chip"] = chip(48)
    out["Widgets/CoinLarge"] = coin(192)
    out["Widgets/ChipLarge"] = chip(192)
    for seat, colour in enumerate(P.SEATS, start=1):
        out[f"Cards/Seat{seat}"] = seat_marker(colour)
        out[f"Widgets/SeatDot{seat}"] = seat_dot(colour)
    for option in ("Suit", "Rank", "None"):
        out[f"Table/Sort{option}"] = sort_face(option)
    # The local side's plates and the other side's, in the first two seats' colours.
    for power in ("Wild", "Double", "Split"):
        out[f"Table/Power{power}"] = power_plate(power, P.SEATS[0])
        out[f"Table/Power{power}Theirs"] = power_plate(power, P.SEATS[1])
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
