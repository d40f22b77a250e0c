#!/usr/bin/env python3
"""Writes the SVG sources of the table themes other than the default one: for each theme its
backdrop, blurred backdrop, card back, icon, logo and button, and the pictures of its decorations.

Every theme keeps the felt's depth: the backdrops stay as dark as the default felt, so that light
text and the cards read on every one of them.

Usage: themes.py OUT_DIR      writes OUT_DIR/<resource path>.svg
       themes.py --list       prints the resource paths it writes, one a line
"""
import math
import os
import sys

import palette as P


class Theme:
    def __init__(self, folder, light, dark, field, accent, motif, particle=None, frame=False,
                 particle_colour=None):
        self.folder = folder
        self.light = light  # the backdrop's centre
        self.dark = dark  # its edge
        self.field = field  # the card back's field
        self.accent = accent  # emblems, lines and rims
        self.motif = motif  # the drawing of the theme's emblem
        self.particle = particle  # the picture of its drifting particles, if any
        self.frame = frame  # whether it has a frame around the scene
        self.particle_colour = particle_colour or accent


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


# Emblems: each draws in a box of 100 x 100 centred on (0, 0).


def snowflake(colour):
    arms = []
    for i in range(6):
        a = i * 60
        arms.append(
            f'<g transform="rotate({a})"><path d="M0,0 V-44 M0,-28 L-11,-38 M0,-28 L11,-38 '
            f'M0,-14 L-8,-22 M0,-14 L8,-22" stroke="{colour}" stroke-width="6" '
            'stroke-linecap="round" fill="none"/></g>'
        )
    return "".join(arms) + f'<circle r="7" fill="{colour}"/>'


def blossom(colour):
    petals = "".join(
        f'<ellipse transform="rotate({i * 72}) translate(0,-22)" rx="15" ry="22" fill="{colour}"/>'
        for i in range(5)
    )
    return petals + '<circle r="11" fill="#f7d774"/>'


def sun(colour):
    rays = "".join(
        f'<path transform="rotate({i * 30})" d="M-5,-30 L0,-46 L5,-30 Z" fill="{colour}"/>'
        for i in range(12)
    )
    return rays + f'<circle r="25" fill="{colour}"/>'


def leaf(colour):
    return (
        f'<path d="M0,-44 C26,-30 34,-4 22,18 C14,32 6,38 0,44 C-6,38 -14,32 -22,18 '
        f'C-34,-4 -26,-30 0,-44 Z" fill="{colour}"/>'
        '<path d="M0,-36 V46 M0,-8 L14,-20 M0,8 L-14,-4 M0,22 L12,12" stroke="#00000055" '
        'stroke-width="3.5" stroke-linecap="round" fill="none"/>'
    )


def pumpkin(colour):
    return (
        '<path d="M-4,-30 C-4,-40 2,-46 10,-46" stroke="#5b7a2e" stroke-width="7" fill="none" '
        'stroke-linecap="round"/>'
        f'<ellipse cx="-18" cy="4" rx="20" ry="32" fill="{colour}"/>'
        f'<ellipse cx="18" cy="4" rx="20" ry="32" fill="{colour}"/>'
        f'<ellipse cx="0" cy="4" rx="20" ry="34" fill="{colour}"/>'
        '<path d="M-20,-6 L-10,-14 L-4,-4 Z M20,-6 L10,-14 L4,-4 Z" fill="#1c1022"/>'
        '<path d="M-22,12 Q0,34 22,12 L14,16 L8,10 L0,18 L-8,10 L-14,16 Z" fill="#1c1022"/>'
    )


def tree(colour):
    return (
        f'<path d="M0,-46 L22,-14 H12 L30,12 H16 L36,36 H-36 L-16,12 H-30 L-12,-14 H-22 Z" '
        f'fill="{colour}"/>'
        '<rect x="-7" y="36" width="14" height="10" fill="#7a4a2a"/>'
        '<circle cx="-10" cy="4" r="4" fill="#f2c14e"/><circle cx="12" cy="20" r="4" '
        'fill="#f2c14e"/><circle cx="2" cy="-18" r="4" fill="#f2c14e"/>'
        '<path d="M0,-54 L3,-47 L10,-47 L4,-43 L6,-36 L0,-40 L-6,-36 L-4,-43 L-10,-47 L-3,-47 Z" '
        'fill="#f2c14e"/>'
    )


def chip(colour):
    notches = "".join(
        f'<rect transform="rotate({i * 45})" x="-6" y="-44" width="12" height="14" rx="2" '
        'fill="#fbf7ee"/>'
        for i in range(8)
    )
    return (
        f'<circle r="44" fill="{colour}"/>{notches}'
        '<circle r="28" fill="none" stroke="#fbf7ee" stroke-width="3" stroke-dasharray="6 5"/>'
        '<path d="M0,-18 C8,-8 18,-2 18,8 C18,16 10,20 4,14 C6,20 8,22 10,24 H-10 C-8,22 -6,20 '
        '-4,14 C-10,20 -18,16 -18,8 C-18,-2 -8,-8 0,-18 Z" fill="#fbf7ee"/>'
    )


def fish(colour):
    return (
        f'<path d="M-34,0 C-14,-26 18,-26 30,0 C18,26 -14,26 -34,0 Z" fill="{colour}"/>'
        f'<path d="M26,0 L46,-18 L42,0 L46,18 Z" fill="{colour}"/>'
        '<circle cx="-18" cy="-4" r="5" fill="#0b1b33"/>'
        '<path d="M-4,-14 Q4,0 -4,14" stroke="#0b1b33" stroke-opacity="0.5" stroke-width="3" '
        'fill="none"/>'
        '<circle cx="-32" cy="-32" r="6" fill="none" stroke="#bfe6ff" stroke-width="2.5"/>'
        '<circle cx="-42" cy="-44" r="4" fill="none" stroke="#bfe6ff" stroke-width="2"/>'
    )


def moon(colour):
    return (
        f'<path d="M10,-42 A44,44 0 1 0 40,22 A34,34 0 1 1 10,-42 Z" fill="{colour}"/>'
        f'{star_path(26, -22, 10, colour)}{star_path(34, 6, 6, colour)}'
    )


def star_path(cx, cy, r, fill):
    pts = []
    for i in range(10):
        rad = r if i % 2 == 0 else r * 0.42
        a = math.radians(-90 + i * 36)
        pts.append(f"{cx + rad * math.cos(a):.1f},{cy + rad * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"/>'


def bubble(_colour):
    return (
        '<circle r="40" fill="#bfe6ff" fill-opacity="0.12" stroke="#d9f1ff" stroke-width="5"/>'
        '<path d="M-22,-14 A26,26 0 0 1 -6,-28" stroke="#ffffff" stroke-width="6" '
        'stroke-linecap="round" fill="none"/>'
    )


def twinkle(_colour):
    return (
        '<path d="M0,-46 C4,-10 10,-4 46,0 C10,4 4,10 0,46 C-4,10 -10,4 -46,0 C-10,-4 -4,-10 0,-46 Z" '
        'fill="#fff6d8"/>'
    )


THEMES = {
    "Winter": Theme("Winter", "#2a6f86", "#0a2a3a", ("#3d7fa6", "#225777"), "#e9f6ff",
                    snowflake, particle=snowflake),
    "Spring": Theme("Spring", "#356c3d", "#123520", ("#c9587a", "#9c3a5a"), "#ffd6e4",
                    blossom, particle=blossom),
    "Summer": Theme("Summer", "#1f7487", "#08333f", ("#e08a2c", "#b8641a"), "#ffd36b", sun),
    "Fall": Theme("Fall", "#7a4a22", "#2e1609", ("#a8471f", "#7c3013"), "#f2a65a", leaf,
                  particle=leaf),
    "Halloween": Theme("Halloween", "#4a2a5e", "#150a1e", ("#e2761b", "#b5560c"), "#ff9a3c",
                       pumpkin, frame=True),
    "Christmas": Theme("Christmas", "#1f6b45", "#0a2b1c", ("#b3232f", "#861822"), "#f2c14e",
                       tree, particle=snowflake, frame=True, particle_colour="#f4fbff"),
    "Casino": Theme("Casino", "#7b1f2b", "#2a070d", ("#1d1d24", "#0c0c10"), "#f2c14e", chip,
                    frame=True),
    "Ocean": Theme("Ocean", "#1b4f86", "#06172f", ("#1e6aa8", "#124a7c"), "#8fd6ff", fish,
                   particle=bubble),
    "NightSky": Theme("NightSky", "#2d2f6b", "#090a22", ("#23255a", "#12133a"), "#fff0b8",
                      moon, particle=twinkle),
}


def grain(fid, w, h, seed):
    return (
        f'<filter id="{fid}" x="0" y="0" width="{w}" height="{h}" filterUnits="userSpaceOnUse">'
        f'<feTurbulence type="fractalNoise" baseFrequency="0.8" numOctaves="2" seed="{seed}"/>'
        '<feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0.6 0 0 0 -0.2"/>'
        "</filter>"
    )


def scattered(theme, w, h, count, size, opacity):
    """The theme's emblem strewn faintly over a backdrop, the same way on every run."""
    out = []
    golden = 0.6180339887
    for i in range(count):
        x = (i * golden % 1.0) * w
        y = ((i * 0.7548776662 + 0.31) % 1.0) * h
        turn = (i * 47) % 360
        scale = size / 100 * (0.7 + 0.6 * ((i * 0.381966) % 1.0))
        out.append(
            f'<g transform="translate({x:.0f},{y:.0f}) rotate({turn}) scale({scale:.2f})">'
            f"{theme.motif(theme.accent)}</g>"
        )
    return f'<g opacity="{opacity}">{"".join(out)}</g>'


def background(theme):
    w, h = 1920, 1080
    defs = (
        f'<radialGradient id="felt" cx="960" cy="470" r="1150" gradientUnits="userSpaceOnUse" '
        f'gradientTransform="translate(960 470) scale(1 0.78) translate(-960 -470)">'
        f'<stop offset="0" stop-color="{theme.light}"/>'
        f'<stop offset="1" stop-color="{theme.dark}"/></radialGradient>'
        '<radialGradient id="vignette" cx="960" cy="540" r="1150" gradientUnits="userSpaceOnUse" '
        'gradientTransform="translate(960 540) scale(1 0.7) translate(-960 -540)">'
        '<stop offset="0.55" stop-color="#000000" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.4"/></radialGradient>'
        + grain("grain", w, h, 7)
    )
    body = (
        f'<rect width="{w}" height="{h}" fill="url(#felt)"/>'
        + scattered(theme, w, h, 34, 120, 0.07)
        + f'<rect width="{w}" height="{h}" fill="url(#vignette)"/>'
        f'<rect width="{w}" height="{h}" filter="url(#grain)" opacity="0.035"/>'
    )
    return svg(w, h, body, defs)


def blurred_background(theme):
    side = 1920
    defs = (
        f'<radialGradient id="felt" cx="960" cy="960" r="1250" gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{theme.light}"/>'
        f'<stop offset="1" stop-color="{theme.dark}"/></radialGradient>'
        f'<filter id="soft" x="0" y="0" width="{side}" height="{side}" '
        'filterUnits="userSpaceOnUse"><feGaussianBlur stdDeviation="40"/></filter>'
        + grain("grain", side, side, 11)
    )
    body = (
        f'<rect width="{side}" height="{side}" fill="url(#felt)"/>'
        f'<g filter="url(#soft)">{scattered(theme, side, side, 18, 260, 0.12)}</g>'
        f'<rect width="{side}" height="{side}" fill="#000000" opacity="0.22"/>'
        f'<rect width="{side}" height="{side}" filter="url(#grain)" opacity="0.03"/>'
    )
    return svg(side, side, body, defs)


def card_back(theme):
    top, bottom = theme.field
    defs = (
        '<linearGradient id="field" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient>"
        '<clipPath id="inside"><rect x="9" y="9" width="162" height="234" rx="8"/></clipPath>'
    )
    pattern = []
    for row in range(8):
        for col in range(6):
            x = 9 + col * 30 + (15 if row % 2 else 0)
            y = 9 + row * 32
            pattern.append(
                f'<g transform="translate({x},{y}) scale(0.13)">{theme.motif(theme.accent)}</g>'
            )
    body = (
        f'<rect x="0.75" y="0.75" width="178.5" height="250.5" rx="14" fill="{P.PAPER}" '
        f'stroke="{P.PAPER_EDGE}" stroke-width="1.5"/>'
        '<rect x="9" y="9" width="162" height="234" rx="8" fill="url(#field)"/>'
        f'<g clip-path="url(#inside)" opacity="0.28">{"".join(pattern)}</g>'
        f'<rect x="15" y="15" width="150" height="222" rx="5" fill="none" stroke="{theme.accent}" '
        'stroke-opacity="0.8" stroke-width="1.5"/>'
        f'<circle cx="90" cy="126" r="38" fill="{bottom}" stroke="{theme.accent}" '
        'stroke-width="3.5"/>'
        f'<g transform="translate(90,126) scale(0.6)">{theme.motif(theme.accent)}</g>'
    )
    return svg(180, 252, body, defs)


def icon(theme):
    defs = (
        f'<radialGradient id="felt" cx="128" cy="110" r="180" gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{theme.light}"/><stop offset="1" stop-color="{theme.dark}"/>'
        "</radialGradient>" + shadow_filter("shadow", 256, 256, 5, 5, 0.45)
    )
    body = (
        '<rect width="256" height="256" rx="56" fill="url(#felt)"/>'
        f'<g filter="url(#shadow)"><g transform="translate(128,130) scale(1.45)">'
        f"{theme.motif(theme.accent)}</g></g>"
    )
    return svg(256, 256, body, defs)


def logo(theme):
    defs = (
        '<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{P.GOLD_LIGHT}"/><stop offset="1" stop-color="{P.GOLD_DARK}"/>'
        "</linearGradient>" + shadow_filter("shadow", 240, 240, 5, 4, 0.4)
    )
    body = (
        '<g filter="url(#shadow)">'
        '<circle cx="120" cy="118" r="96" fill="url(#rim)"/>'
        f'<circle cx="120" cy="118" r="76" fill="{theme.dark}"/>'
        f'<circle cx="120" cy="118" r="68" fill="none" stroke="{theme.accent}" stroke-opacity="0.5" '
        'stroke-width="2"/>'
        f'<g transform="translate(120,118) scale(1.05)">{theme.motif(theme.accent)}</g></g>'
    )
    return svg(240, 240, body, defs)


def button(theme):
    """A round button like the base one, in the theme's colours; 92 across on 120 x 120."""
    defs = shadow_filter("shadow", 120, 120, 5, 4, 0.45)
    body = (
        f'<g filter="url(#shadow)"><circle cx="60" cy="58" r="46" fill="{theme.dark}" '
        f'fill-opacity="0.95" stroke="{theme.accent}" stroke-opacity="0.7" stroke-width="3"/>'
        f'<circle cx="60" cy="58" r="40" fill="none" stroke="{theme.light}" stroke-width="2"/>'
        "</g>"
    )
    return svg(120, 120, body, defs)


def particle(theme):
    """One drifting particle, 64 x 64."""
    return svg(64, 64, f'<g transform="translate(32,32) scale(0.6)">'
                       f"{theme.particle(theme.particle_colour)}</g>")


def frame(theme):
    """A nine-slice frame along the scene's edges: a small emblem in each corner, in the margin
    that the screens leave free, and a thin line between them; 200 x 200, insets 60."""
    s = 200
    corner = (
        f'<g transform="translate(24,24) scale(0.34)">{theme.motif(theme.accent)}</g>'
        f'<path d="M8,60 V50 M50,8 H60" stroke="{theme.accent}" stroke-width="3" '
        'stroke-linecap="round" fill="none"/>'
    )
    corners = "".join(
        f'<g transform="translate({x},{y}) scale({sx},{sy})">{corner}</g>'
        for x, y, sx, sy in ((0, 0, 1, 1), (s, 0, -1, 1), (0, s, 1, -1), (s, s, -1, -1))
    )
    edges = (
        f'<path d="M50,8 H150 M50,{s - 8} H150 M8,50 V150 M{s - 8},50 V150" '
        f'stroke="{theme.accent}" stroke-width="3" stroke-opacity="0.7" fill="none"/>'
    )
    return svg(s, s, f'<g opacity="0.8">{edges}{corners}</g>')


def sources():
    out = {}
    for name, theme in THEMES.items():
        base = f"Themes/{name}"
        out[f"{base}/Backdrops/Background"] = background(theme)
        out[f"{base}/Backdrops/BlurredBackground"] = blurred_background(theme)
        out[f"{base}/CardBack"] = card_back(theme)
        out[f"{base}/Icon"] = icon(theme)
        out[f"{base}/Logo"] = logo(theme)
        out[f"{base}/Button"] = button(theme)
        if theme.particle:
            out[f"{base}/Particle"] = particle(theme)
        if theme.frame:
            out[f"{base}/Frame"] = frame(theme)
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
