#!/usr/bin/env python3
"""Synthesises the game's fifteen sound effects as 16-bit mono WAV files.

Every clip is short and soft: it peaks at -12 dBFS and fades in and out, so it never clicks.
The noise is seeded per clip, so a build always writes the same files.

Usage: sounds.py OUT_DIR      writes OUT_DIR/Sounds/<name>.wav
       sounds.py --list       prints the resource paths it writes, one a line
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 10 ** (-12 / 20)
FADE_IN = 0.004
FADE_OUT = 0.05


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(buf, clip, at, gain=1.0):
    """Adds `clip` into `buf` starting at `at` seconds, growing `buf` when needed."""
    start = int(at * RATE)
    if len(buf) < start + len(clip):
        buf.extend([0.0] * (start + len(clip) - len(buf)))
    for i, v in enumerate(clip):
        buf[start + i] += v * gain
    return buf


def tone(freq, seconds, decay, partials=((1, 1.0),), attack=0.005, glide=1.0):
    """A struck tone: partials (ratio, level) of `freq`, an exponential decay with time constant
    `decay`, and an optional glide to `freq * glide` over the clip."""
    n = int(seconds * RATE)
    out = []
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * (glide ** (t / seconds))
        env = min(1.0, t / attack) * math.exp(-t / decay)
        v = 0.0
        for k, (ratio, level) in enumerate(partials):
            phases[k] += 2 * math.pi * f * ratio / RATE
            v += level * math.sin(phases[k])
        out.append(v * env)
    return out


def noise(rng, seconds, low, high, attack, decay):
    """Band-limited noise with a rise and an exponential fall: the sound of paper moving."""
    n = int(seconds * RATE)
    a_low = math.exp(-2 * math.pi * high / RATE)  # smoothing above `high`
    a_high = math.exp(-2 * math.pi * low / RATE)  # removal below `low`
    lp = hp_in = hp_out = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1, 1)
        lp = (1 - a_low) * x + a_low * lp
        hp_out = a_high * (hp_out + lp - hp_in)
        hp_in = lp
        env = min(1.0, t / attack) * math.exp(-max(0.0, t - attack) / decay)
        out.append(hp_out * env)
    return out


BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.06))
SOFT = ((1, 1.0), (2, 0.25), (3, 0.08))
METAL = ((1, 1.0), (2.76, 0.5), (5.4, 0.25), (8.9, 0.1))


def note(name):
    """Frequency of a note such as "C5" or "Eb4"."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    rest = name[1:]
    if rest.startswith("b"):
        steps -= 1
        rest = rest[1:]
    elif rest.startswith("#"):
        steps += 1
        rest = rest[1:]
    return 440.0 * 2 ** ((steps + 12 * (int(rest) - 4)) / 12)


def button_tap(rng):
    buf = tone(1250, 0.09, 0.02, SOFT, attack=0.002, glide=0.7)
    return mix(buf, noise(rng, 0.03, 2000, 7000, 0.001, 0.006), 0, 0.3)


def card_flip(rng):
    buf = noise(rng, 0.08, 1500, 6000, 0.004, 0.018)
    return mix(buf, noise(rng, 0.1, 1200, 5000, 0.003, 0.025), 0.045, 1.3)


def card_slide(rng):
    return noise(rng, 0.24, 700, 4500, 0.04, 0.06)


def dealing_cards(rng):
    buf = silence(0.1)
    for i in range(6):
        slide = noise(rng, 0.2, 700 + rng.uniform(-100, 100), 4500, 0.03, 0.045)
        mix(buf, slide, i * 0.17 + rng.uniform(0, 0.02), rng.uniform(0.8, 1.0))
    return buf


def lost(rng):
    buf = []
    for at, name, length in ((0.0, "G4", 0.35), (0.3, "Eb4", 0.35), (0.6, "C4", 0.7)):
        mix(buf, tone(note(name), length, length / 2.5, SOFT, attack=0.02), at)
    return buf


def piece_move(rng):
    buf = tone(190, 0.16, 0.03, ((1, 1.0), (2.3, 0.4)), attack=0.002)
    return mix(buf, noise(rng, 0.03, 800, 4000, 0.001, 0.005), 0, 0.5)


def snd_gin(rng):
    buf = []
    for i, name in enumerate(("C6", "E6", "G6", "C7")):
        mix(buf, tone(note(name), 0.8 - i * 0.08, 0.22, BELL), i * 0.06, 0.8)
    return buf


def knock(rng):
    buf = tone(150, 0.14, 0.025, ((1, 1.0), (2.6, 0.35), (4.1, 0.1)), attack=0.001)
    return mix(buf, noise(rng, 0.03, 300, 2500, 0.001, 0.006), 0, 0.8)


def snd_knock(rng):
    buf = knock(rng)
    return mix(buf, knock(rng), 0.16)


def snd_player_pass(rng):
    buf = tone(660, 0.2, 0.08, SOFT, attack=0.01)
    return mix(buf, tone(495, 0.28, 0.1, SOFT, attack=0.01), 0.13)


def won(rng):
    buf = []
    for i, name in enumerate(("C5", "E5", "G5")):
        mix(buf, tone(note(name), 0.35, 0.15, BELL), i * 0.12, 0.8)
    for name in ("C5", "E5", "G5", "C6"):
        mix(buf, tone(note(name), 1.3, 0.45, BELL, attack=0.01), 0.38, 0.5)
    return buf


def level_up(rng):
    buf = []
    names = ("C5", "E5", "G5", "C6", "E6", "G6", "C7")
    for i, name in enumerate(names):
        mix(buf, tone(note(name), 0.6, 0.18, BELL), i * 0.07, 0.7)
    # a shimmer of high partials fading under the top note
    for i in range(14):
        freq = note("C7") * rng.choice((1, 1.25, 1.5, 2))
        mix(buf, tone(freq, 0.3, 0.08, ((1, 1.0),)), 0.45 + i * 0.065, 0.18)
    mix(buf, tone(note("C6"), 1.2, 0.4, BELL, attack=0.02), 0.5, 0.5)
    return buf


def coin_shower(rng):
    buf = silence(0.2)
    at = 0.0
    for i in range(18):
        freq = rng.uniform(2200, 3400)
        mix(buf, tone(freq, 0.25, 0.05, METAL, attack=0.001), at, rng.uniform(0.5, 1.0))
        at += 0.03 + 0.05 * (i / 18) + rng.uniform(0, 0.03)
    return buf


def slot_alert(rng):
    buf = []
    for i, name in enumerate(("A5", "E6", "A5", "E6")):
        mix(buf, tone(note(name), 0.22, 0.07, BELL), i * 0.11)
    return buf


def slot_present(rng):
    buf = []
    for name in ("G4", "B4", "D5"):
        mix(buf, tone(note(name), 0.3, 0.1, BELL), 0, 0.6)
    for name in ("C5", "E5", "G5", "C6"):
        mix(buf, tone(note(name), 1.0, 0.32, BELL, attack=0.01), 0.2, 0.55)
    return buf


def slot_spin(rng):
    buf = noise(rng, 1.35, 300, 1200, 0.15, 0.6)
    for i in range(len(buf)):
        buf[i] *= 0.35
    at, gap = 0.0, 0.09
    while at < 1.25:
        mix(buf, tone(2600, 0.03, 0.004, METAL, attack=0.0005), at, 0.6)
        mix(buf, noise(rng, 0.02, 2000, 8000, 0.0005, 0.003), at, 0.4)
        at += gap
        # the reels speed up, then run down
        gap = max(0.035, gap * 0.85) if at < 0.5 else gap * 1.12
    return buf


# Resource path under Sounds/ -> synthesiser. Three paths differ from the names the code uses.
CLIPS = {
    "ButtonTap": button_tap,
    "CardFlip": card_flip,
    "CardSlide": card_slide,
    "DealingCards": dealing_cards,
    "Lost": lost,
    "PieceMove": piece_move,
    "SndGin": snd_gin,
    "SndKnock": snd_knock,
    "SndPlayerPass": snd_player_pass,
    "Won": won,
    "magic_flourish_05": level_up,
    "CoinShower": coin_shower,
    "DominoAlert": slot_alert,
    "SlotPresent": slot_present,
    "SlotSpinningTriggerOnSpinTap": slot_spin,
}


def finish(samples):
    """Normalises to the peak level and fades both ends to silence."""
    top = max(abs(v) for v in samples) or 1.0
    n = len(samples)
    fade_in, fade_out = int(FADE_IN * RATE), int(FADE_OUT * RATE)
    out = []
    for i, v in enumerate(samples):
        g = min(1.0, i / fade_in, (n - 1 - i) / fade_out)
        # a raised-cosine edge is smoother than a straight ramp
        g = 0.5 - 0.5 * math.cos(math.pi * g)
        out.append(v / top * PEAK * g)
    return out


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(f"Sounds/{name}" for name in CLIPS))
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(os.path.join(argv[1], "Sounds"), exist_ok=True)
    for seed, (name, synth) in enumerate(CLIPS.items()):
        write_wav(os.path.join(argv[1], "Sounds", name + ".wav"), finish(synth(random.Random(seed))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
