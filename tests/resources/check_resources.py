#!/usr/bin/env python3
"""Checks the baked resource folder: every file the game loads is there with its pixel size, the
card faces really show their ranks in the right colours, the sounds are valid, short and soft, and
the data tables are copied unchanged.

Usage: check_resources.py RESOURCE_DIR SOURCE_DIR
"""
import json
import math
import os
import struct
import sys
import unittest
import wave
import zlib

ROOT = SOURCE = ""

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUITS = "CDSH"
CARD = (180, 252)


def expected_pictures():
    """Resource path -> (width, height) in canvas units, and the pixels per unit it is baked at."""
    pictures = {f"Cards/{r}{s}": CARD for s in SUITS for r in RANKS}
    for name in ["Joker", "Back", "Front", "JokerMark", "Seat1", "Seat2", "Seat3", "Seat4"]:
        pictures[f"Cards/{name}"] = CARD
    pictures["Cards/Shadow"] = (220, 292)
    pictures["Cards/Glow"] = (240, 312)
    for kind in ["Primary", "Secondary"]:
        for state in ["", "Hover", "Pressed", "Disabled"]:
            pictures[f"Buttons/{kind}{state}"] = (232, 120)
    for state in ["", "Hover", "Pressed", "Disabled"]:
        pictures[f"Buttons/Round{state}"] = (120, 120)
    pictures.update(
        {
            "Widgets/Panel": (128, 128),
            "Widgets/Area": (96, 96),
            "Widgets/Dialog": (200, 200),
            "Widgets/DialogDark": (200, 200),
            "Widgets/Pill": (140, 92),
            "Widgets/Badge": (56, 56),
            "Widgets/Rounded": (48, 48),
            "Widgets/GlowFrame": (160, 160),
            "Widgets/Coin": (48, 48),
            "Widgets/Chip": (48, 48),
            "Table/PileSlot": CARD,
            "Table/StockSlot": CARD,
            "Table/StagingArea": (720, 268),
            "Icon": (256, 256),
            "Logo": (240, 240),
            "Themes/Default/CardBack": CARD,
            "Themes/Default/Icon": (256, 256),
            "Themes/Default/Logo": (240, 240),
            "Themes/Default/Button": (120, 120),
        }
    )
    for seat in range(1, 5):
        pictures[f"Widgets/SeatDot{seat}"] = (28, 28)
    for name in ["DefaultCameo", "LoadingCameo", "OfflineCameoTimer", "ConnectionLost"]:
        pictures[f"Player/{name}"] = (88, 88)
    for name in ["Expert", "ThreePlayers", "Partnership", "Persian", "DealerGambit", "Speed"]:
        pictures[f"Rewards/{name}"] = (112, 112)
    scaled = {path: (w * 2, h * 2) for path, (w, h) in pictures.items()}
    # backdrops are baked at one pixel per unit
    scaled["Backdrops/Felt"] = (1920, 1080)
    scaled["Backdrops/FeltBlur"] = (1920, 1920)
    scaled["Themes/Default/Backdrops/Background"] = (1920, 1080)
    scaled["Themes/Default/Backdrops/BlurredBackground"] = (1920, 1920)
    return scaled


SOUNDS = [
    "ButtonTap", "CardFlip", "CardSlide", "DealingCards", "Lost", "PieceMove", "SndGin",
    "SndKnock", "SndPlayerPass", "Won", "magic_flourish_05", "CoinShower", "DominoAlert",
    "SlotPresent", "SlotSpinningTriggerOnSpinTap",
]  # fmt: skip
FONTS = ["RobotoSlab-Bold.otf", "Inter-Regular.otf", "Inter-SemiBold.otf", "MaterialIcons-Regular.ttf"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def png_rows(path, rows):
    """The first `rows` rows of an 8-bit RGBA PNG, as bytes objects (what the baker writes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, _, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f"{path}: expected 8-bit RGBA without interlace")
    raw = zlib.decompress(idat)
    stride = width * 4
    out, prev = [], bytearray(stride)
    for y in range(rows):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - 4] if i >= 4 else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        out.append(bytes(line))
        prev = line
    return out


def pixel(rows, x, y):
    return tuple(rows[y][x * 4 : x * 4 + 4])


def near(rgb, hex_colour, tolerance=40):
    target = tuple(int(hex_colour[i : i + 2], 16) for i in (1, 3, 5))
    return sum((a - b) ** 2 for a, b in zip(rgb, target)) < tolerance**2


def corner_pixels(path):
    """The rank and corner suit of a card (the strip a fan shows, down to below the suit), in px."""
    rows = png_rows(os.path.join(ROOT, path + ".png"), 240)
    return [pixel(rows, x, y) for y in range(20, 236, 2) for x in range(8, 116, 2)]


class Pictures(unittest.TestCase):
    def test_every_picture_has_its_size(self):
        for path, size in expected_pictures().items():
            with self.subTest(path=path):
                self.assertEqual(png_size(os.path.join(ROOT, path + ".png")), size)

    def test_card_faces_show_their_rank_and_suit_in_the_suit_colour(self):
        for suit in SUITS:
            colour = "#c62f3e" if suit in "DH" else "#1c2230"
            other = "#1c2230" if suit in "DH" else "#c62f3e"
            corners = {}
            for rank in RANKS:
                with self.subTest(card=rank + suit):
                    px = corner_pixels(f"Cards/{rank}{suit}")
                    ink = sum(1 for p in px if p[3] > 200 and near(p[:3], colour))
                    wrong = sum(1 for p in px if p[3] > 200 and near(p[:3], other))
                    # a rank and a suit cover far more than a tenth of the strip
                    self.assertGreater(ink, len(px) // 10)
                    self.assertEqual(wrong, 0)
                corners[rank] = [p[:3] for p in px]
            # a rank set in a missing face would come out blank or as the same box every time
            for i, a in enumerate(RANKS):
                for b in RANKS[i + 1 :]:
                    self.assertTrue(corners[a] != corners[b], f"{a}{suit} and {b}{suit} read alike")

    def test_joker_reads_as_a_joker_and_has_no_red(self):
        px = corner_pixels("Cards/Joker")
        self.assertFalse(any(p[3] > 200 and near(p[:3], "#c62f3e") for p in px))
        self.assertGreater(sum(1 for p in px if p[3] > 200 and near(p[:3], "#7b45c9")), 50)

    def test_cards_are_rounded_and_opaque(self):
        for path in ["Cards/AS", "Cards/KH", "Cards/Joker", "Cards/Back", "Cards/Front"]:
            with self.subTest(path=path):
                rows = png_rows(os.path.join(ROOT, path + ".png"), 260)
                self.assertEqual(pixel(rows, 0, 0)[3], 0)  # the corner is cut away
                self.assertEqual(pixel(rows, 180, 252)[3], 255)
                self.assertEqual(pixel(rows, 2, 259)[3], 255)


class Sounds(unittest.TestCase):
    def test_every_clip_is_a_soft_short_mono_wav(self):
        present = sorted(f[:-4] for f in os.listdir(os.path.join(ROOT, "Sounds")))
        self.assertEqual(present, sorted(SOUNDS))
        for name in SOUNDS:
            with self.subTest(name=name), wave.open(os.path.join(ROOT, "Sounds", name + ".wav")) as w:
                self.assertEqual((w.getnchannels(), w.getsampwidth()), (1, 2))
                self.assertIn(w.getframerate(), (22050, 44100, 48000))
                frames = w.getnframes()
                seconds = frames / w.getframerate()
                self.assertGreater(seconds, 0.05)
                self.assertLess(seconds, 2.0)
                samples = struct.unpack(f"<{frames}h", w.readframes(frames))
                peak_db = 20 * math.log10(max(abs(s) for s in samples) / 32768)
                self.assertGreater(peak_db, -15)
                self.assertLess(peak_db, -10)
                # both ends fade to silence, so a clip never clicks when it starts or stops
                self.assertLess(max(abs(s) for s in samples[:8]), 200)
                self.assertLess(max(abs(s) for s in samples[-8:]), 200)


class Packaged(unittest.TestCase):
    def test_fonts_are_copied_from_the_packages(self):
        for name in FONTS:
            with self.subTest(name=name), open(os.path.join(ROOT, "Fonts", name), "rb") as f:
                self.assertIn(f.read(4), (b"OTTO", b"\x00\x01\x00\x00"))

    def test_data_tables_are_copied_unchanged(self):
        for folder, _, files in os.walk(SOURCE):
            if os.path.relpath(folder, SOURCE).split(os.sep)[0] == "tools":
                continue
            for name in files:
                if not name.endswith(".json"):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), SOURCE)
                with self.subTest(table=rel):
                    with open(os.path.join(SOURCE, rel), "rb") as a:
                        source = a.read()
                    with open(os.path.join(ROOT, rel), "rb") as b:
                        self.assertEqual(b.read(), source)
                    json.loads(source)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    ROOT, SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
