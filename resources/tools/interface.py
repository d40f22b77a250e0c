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
    for seat, colour in enumerate(P.SEATS, start=1):
        out[f"Cards/Seat{seat}"] = seat_marker(colour)
        out[f"Widgets/SeatDot{seat}"] = seat_dot(colour)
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
