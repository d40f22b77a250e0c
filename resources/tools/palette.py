"""The colours of the look, shared by the art generators."""
import os

FELT_LIGHT = "#1d7a63"
FELT_DARK = "#0a352e"
PANEL = "#0a2a26"
PAPER = "#fbf7ee"
PAPER_LIGHT = "#fdfbf5"
PAPER_DARK = "#f4eee1"
PAPER_EDGE = "#d8d0bf"
INK = "#1c2230"
RED = "#c62f3e"
GOLD = "#f2c14e"
GOLD_LIGHT = "#fbdc85"
GOLD_DARK = "#e3a52f"
JOKER = "#7b45c9"
JOKER_DARK = "#5b2fa3"
SEATS = ["#3d9be9", "#ef7b45", "#7cc576", "#b48ce8"]


def write_if_changed(path, text):
    """Leaves an unchanged file alone, so that the build re-bakes only what changed."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
