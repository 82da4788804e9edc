#!/usr/bin/env python3
"""Synthesises every sound of the game into data/sound as WAV files.

Run from anywhere: python3 tools/assets/make_sounds.py
Python standard library only. 22050 Hz, 16-bit, mono. Deterministic: each
sound draws its noise from its own fixed seed, so every run writes the same
bytes. Music loops are whole bars long and fold any tail back onto their
start, so they repeat without a click.
"""

import math
import os
import random
import struct
import wave

SR = 22050
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "sound")

TAU = 2 * math.pi


# --------------------------------------------------------------------------
# Building blocks. A sound is a list of floats, roughly in [-1, 1].


def n_of(sec):
    return int(round(sec * SR))


def osc(kind, phase, duty=0.5):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(TAU * p)
    if kind == "square":
        return 1.0 if p < duty else -1.0
    if kind == "tri":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "saw":
        return 2 * p - 1
    raise ValueError(kind)


def tone(f0, dur, kind="square", vol=1.0, f1=None, duty=0.5, attack=0.004, decay=None,
         release=0.02, vib=0.0):
    """One voice: frequency glides exponentially from f0 to f1; decay (seconds)
    gives an exponential fade, else the level holds until the release."""
    n = n_of(dur)
    f1 = f0 if f1 is None else f1
    out = [0.0] * n
    phase = 0.0
    na, nr = max(1, n_of(attack)), max(1, n_of(release))
    for i in range(n):
        t = i / SR
        fr = f0 * (f1 / f0) ** (i / max(n - 1, 1))
        if vib:
            fr *= 1 + 0.012 * math.sin(TAU * vib * t)
        phase += fr / SR
        env = min(1.0, i / na)
        if decay:
            env *= math.exp(-t / decay)
        if i > n - nr:
            env *= (n - i) / nr
        out[i] = vol * env * osc(kind, phase, duty)
    return out


def noise(dur, rnd, vol=1.0, decay=0.05, lowpass=1.0, highpass=False, attack=0.001):
    """Decaying white noise through a one-pole filter (lowpass 0..1, 1 = open)."""
    n = n_of(dur)
    out = [0.0] * n
    y = 0.0
    na = max(1, n_of(attack))
    for i in range(n):
        x = rnd.uniform(-1, 1)
        y += lowpass * (x - y)
        s = x - y if highpass else y
        out[i] = vol * s * min(1.0, i / na) * math.exp(-(i / SR) / decay)
    return out


def mix(length_sec, *parts, wrap=False):
    """parts: (start seconds, samples). With wrap, overflow folds to the start."""
    n = n_of(length_sec)
    buf = [0.0] * n
    for start, smp in parts:
        o = n_of(start)
        for i, v in enumerate(smp):
            j = o + i
            if j >= n:
                if not wrap:
                    break
                j %= n
            buf[j] += v
    return buf


def seq(notes, step, **kw):
    """A run of equal-length notes, as mix parts."""
    return [(i * step, tone(f, step * 0.9, **kw)) for i, f in enumerate(notes) if f]


def midi(name):
    """'C5', 'F#4', 'Bb3' -> frequency in Hz."""
    base = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        base, rest = base + 1, rest[1:]
    elif rest[0] == "b":
        base, rest = base - 1, rest[1:]
    m = 12 * (int(rest) + 1) + base
    return 440.0 * 2 ** ((m - 69) / 12)


def normalise(smp, peak=0.85):
    top = max(abs(v) for v in smp) or 1.0
    return [v * peak / top for v in smp]


def write_wav(name, smp, peak=0.85):
    smp = normalise(smp, peak)
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
                    for v in smp)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data)


# --------------------------------------------------------------------------
# Effects


def thud(rnd, f0, f1, dur, body_decay, noise_vol, lp):
    return mix(dur,
               (0, tone(f0, dur, "sine", 1.0, f1, attack=0.001, decay=body_decay)),
               (0, noise(min(dur, 0.09), rnd, noise_vol, 0.025, lp)))


def se_hit():
    return thud(random.Random(11), 190, 48, 0.22, 0.07, 0.8, 0.35)


def se_hit_light():
    rnd = random.Random(12)
    return mix(0.14, (0, tone(420, 0.12, "sine", 0.7, 160, attack=0.001, decay=0.03)),
               (0, noise(0.08, rnd, 0.9, 0.018, 0.6)))


def se_hit_heavy():
    rnd = random.Random(13)
    return mix(0.4, (0, tone(140, 0.38, "sine", 1.0, 36, attack=0.001, decay=0.12)),
               (0, noise(0.2, rnd, 0.9, 0.05, 0.2)),
               (0, tone(90, 0.2, "square", 0.15, 40, attack=0.001, decay=0.05)))


def se_critical():
    rnd = random.Random(14)
    return mix(0.6, (0, thud(rnd, 220, 42, 0.3, 0.09, 0.9, 0.3)),
               (0.02, tone(1319, 0.45, "square", 0.18, duty=0.25, decay=0.12)),
               (0.02, tone(1976, 0.45, "square", 0.12, duty=0.25, decay=0.1)),
               (0.0, tone(300, 0.15, "saw", 0.2, 1200, decay=0.06)))


def se_coin():
    return mix(0.3, (0, tone(988, 0.07, "square", 0.5, duty=0.25)),
               (0.07, tone(1319, 0.22, "square", 0.5, duty=0.25, decay=0.08)))


def se_button():
    rnd = random.Random(15)
    return mix(0.06, (0, tone(1100, 0.04, "square", 0.5, 700, duty=0.3, decay=0.012)),
               (0, noise(0.02, rnd, 0.3, 0.004, 0.8)))


def se_popup():
    return mix(0.18, (0, tone(380, 0.16, "sine", 0.9, 960, decay=0.08)),
               (0, tone(760, 0.12, "tri", 0.3, 1900, decay=0.05)))


def se_warnnig():
    return mix(0.42, (0, tone(880, 0.13, "square", 0.5, duty=0.5, release=0.01)),
               (0.2, tone(880, 0.13, "square", 0.5, duty=0.5, release=0.01)),
               (0, tone(440, 0.13, "square", 0.2, duty=0.5, release=0.01)),
               (0.2, tone(440, 0.13, "square", 0.2, duty=0.5, release=0.01)))


def se_healing():
    notes = [midi(n) for n in ("C5", "E5", "G5", "C6", "E6")]
    parts = seq(notes, 0.07, kind="tri", vol=0.6, release=0.03)
    parts += [(0.35, tone(midi("C6"), 0.45, "tri", 0.5, decay=0.18, vib=6)),
              (0.35, tone(midi("G6"), 0.45, "sine", 0.25, decay=0.15))]
    return mix(0.85, *parts)


def se_recovery():
    parts = [(0, tone(300, 0.5, "tri", 0.5, 900, release=0.05))]
    parts += seq([midi(n) for n in ("G4", "C5", "E5", "G5", "C6")], 0.08, kind="square",
                 vol=0.3, duty=0.25)
    parts += [(0.45, tone(midi("C6"), 0.4, "square", 0.25, duty=0.25, decay=0.15)),
              (0.45, tone(midi("E5"), 0.4, "tri", 0.35, decay=0.15))]
    return mix(0.9, *parts)


def se_levelup():
    parts = seq([midi(n) for n in ("C5", "E5", "G5", "C6")], 0.06, kind="square", vol=0.4,
                duty=0.25)
    for n in ("C6", "E6", "G6"):
        parts.append((0.25, tone(midi(n), 0.35, "square", 0.2, duty=0.25, decay=0.14)))
    return mix(0.65, *parts)


def se_knockout():
    rnd = random.Random(16)
    return mix(1.1, (0, thud(rnd, 160, 40, 0.35, 0.12, 1.0, 0.25)),
               (0.1, tone(700, 0.7, "square", 0.25, 110, duty=0.5, vib=7, release=0.1)),
               (0.1, tone(350, 0.7, "tri", 0.3, 55, release=0.1)),
               (0.8, tone(midi("C7"), 0.3, "sine", 0.2, decay=0.08)),
               (0.9, tone(midi("G6"), 0.2, "sine", 0.15, decay=0.06)))


def se_reward():
    step = 0.1
    parts = []
    for i, (n, d) in enumerate((("G5", 1), ("G5", 1), ("G5", 1), ("C6", 5))):
        t = [0, 1, 2, 3][i] * step
        parts.append((t, tone(midi(n), step * d * 0.95, "square", 0.4, duty=0.25,
                              release=0.05, vib=5 if d > 1 else 0)))
    for n in ("E5", "G5", "C5"):
        parts.append((3 * step, tone(midi(n), 0.5, "tri", 0.25, release=0.08)))
    parts.append((3 * step, tone(midi("C3"), 0.5, "tri", 0.5, release=0.08)))
    return mix(0.9, *parts)


def se_luckybox():
    parts = seq([midi(n) for n in ("C6", "D6", "E6", "G6", "A6", "C7")], 0.045, kind="sine",
                vol=0.5)
    parts.append((0.27, tone(midi("E7"), 0.4, "sine", 0.35, decay=0.12)))
    return mix(0.7, *parts)


def se_yam():
    rnd = random.Random(17)
    parts = []
    for t in (0.0, 0.16):
        parts += [(t, tone(260, 0.1, "square", 0.25, 150, duty=0.3, decay=0.04)),
                  (t, noise(0.09, rnd, 0.7, 0.03, 0.25)),
                  (t + 0.02, tone(520, 0.06, "sine", 0.3, 380, decay=0.02))]
    return mix(0.3, *parts)


def se_muganblock():
    rnd = random.Random(18)
    parts = [(0, noise(0.05, rnd, 0.7, 0.01, 0.9))]
    for fr, v, d in ((523, 0.6, 0.16), (1237, 0.4, 0.1), (1789, 0.3, 0.07), (2650, 0.2, 0.05)):
        parts.append((0, tone(fr, 0.45, "sine", v, attack=0.001, decay=d)))
    return mix(0.45, *parts)


def se_muganhit():
    rnd = random.Random(19)
    return mix(0.4, (0, thud(rnd, 120, 34, 0.38, 0.11, 1.0, 0.3)),
               (0, noise(0.12, rnd, 0.5, 0.03, 0.7, highpass=True)))


# --------------------------------------------------------------------------
# Music loops: lead (pulse), bass (triangle) and a small drum kit.


def parse_line(text):
    """'E5:2 G5:1 R:1' -> [(name or None, eighths)]."""
    out = []
    for tok in text.split():
        n, d = tok.split(":")
        out.append((None if n == "R" else n, int(d)))
    return out


def kick(rnd):
    return tone(150, 0.14, "sine", 0.9, 45, attack=0.001, decay=0.05)


def snare(rnd):
    return mix(0.14, (0, noise(0.14, rnd, 0.5, 0.04, 0.7)),
               (0, tone(190, 0.08, "tri", 0.3, 150, decay=0.03)))


def hat(rnd):
    return noise(0.04, rnd, 0.25, 0.01, 0.5, highpass=True)


def song(bpm, lead, chords, seed, bass_pattern=(0, 12, 0, 12, 0, 12, 0, 12), drums="basic",
         lead_duty=0.25, arp=False):
    rnd = random.Random(seed)
    eighth = 60.0 / bpm / 2
    bars = len(chords)
    length = bars * 8 * eighth
    parts = []
    t = 0.0
    for name, d in parse_line(lead):
        if name:
            parts.append((t, tone(midi(name), d * eighth * 0.88, "square", 0.22,
                                  duty=lead_duty, attack=0.003, release=0.03,
                                  vib=5 if d >= 3 else 0)))
        t += d * eighth
    assert abs(t - length) < 1e-6, (t, length)
    for b, chord in enumerate(chords):
        root = midi(chord[0] + "2")
        minor = chord.endswith("m")
        for k, semis in enumerate(bass_pattern):
            parts.append(((b * 8 + k) * eighth, tone(root * 2 ** (semis / 12), eighth * 0.85,
                                                     "tri", 0.42, release=0.02)))
        if arp:
            third = 3 if minor else 4
            for k in range(16):
                s = (0, third, 7, 12)[k % 4]
                parts.append(((b * 8 + k / 2) * eighth,
                              tone(root * 4 * 2 ** (s / 12), eighth * 0.4, "square", 0.06,
                                   duty=0.125, release=0.01)))
        for k in range(8):
            at = (b * 8 + k) * eighth
            if drums == "none":
                continue
            if k % 4 == 0 or (drums == "drive" and k % 2 == 0):
                parts.append((at, kick(rnd)))
            if k % 4 == 2:
                parts.append((at, snare(rnd)))
            parts.append((at, hat(rnd)))
    return mix(length, *parts, wrap=True)


def bgm_main():
    lead = ("E5:2 G5:1 E5:1 C5:2 D5:2  E5:2 C5:1 A4:1 C5:4  F5:2 A5:1 F5:1 C5:2 D5:1 E5:1  "
            "D5:3 B4:1 G4:2 B4:2  E5:1 E5:1 G5:2 C6:2 B5:1 A5:1  G5:2 E5:2 C5:2 E5:2  "
            "F5:2 E5:1 D5:1 C5:2 A4:2  B4:2 C5:1 D5:1 G4:4")
    return song(128, lead, ["C", "Am", "F", "G", "C", "Am", "F", "G"], 101, arp=True)


def bgm_mini():
    lead = ("A4:1 C5:1 E5:1 A5:1 G5:1 E5:1 C5:1 E5:1  F5:2 E5:1 F5:1 A5:2 F5:2  "
            "G5:1 D5:1 B4:1 D5:1 G5:2 B5:2  G#5:2 E5:1 B4:1 E5:2 G#4:2")
    return song(150, lead, ["Am", "F", "G", "E"], 102, (0, 0, 12, 0, 0, 12, 0, 12), "drive")


def bgm_mugan():
    lead = ("D5:3 F5:1 A5:2 D6:2  D6:1 C6:1 Bb5:2 F5:2 D5:2  E5:2 G5:1 C6:1 Bb5:2 G5:2  "
            "A5:3 C#6:1 E5:2 A4:2")
    return song(132, lead, ["Dm", "Bb", "C", "A"], 103, (0, 0, 12, 0, 7, 0, 12, 7), "drive",
                lead_duty=0.5)


def bgm_minigame():
    lead = ("C5:1 F5:1 A5:1 F5:1 C6:2 A5:2  Bb5:1 A5:1 G5:1 F5:1 D5:2 F5:2  "
            "E5:1 G5:1 C6:1 G5:1 E5:1 G5:1 Bb5:2  A5:2 C6:1 A5:1 F5:4")
    return song(168, lead, ["F", "Bb", "C", "F"], 104, arp=True)


def bgm_pvpgame():
    lead = ("E5:1 E5:1 R:1 E5:1 G5:2 B5:2  C6:2 B5:1 A5:1 G5:2 E5:2  "
            "F#5:1 A5:1 D6:2 C6:1 B5:1 A5:2  B5:3 D#5:1 F#5:2 B4:2")
    return song(152, lead, ["Em", "C", "D", "B"], 105, (0, 12, 0, 12, 0, 12, 7, 12), "drive",
                lead_duty=0.5)


# file, game clip name (or "" for an extra), kind, what it is, maker
SOUNDS = [
    ("bgm_main.wav", "main", "music", "home training theme, 8 bars, cheerful", bgm_main),
    ("bgm_mini.wav", "mini", "music", "infinite endurance and Defence theme, driving",
     bgm_mini),
    ("bgm_mugan.wav", "MUGAN", "music", "Infinite Tower theme, dramatic", bgm_mugan),
    ("bgm_minigame.wav", "MiniGame", "music", "rice-eating mini game theme, fast", bgm_minigame),
    ("bgm_pvpgame.wav", "PvPGame", "music", "PVP duel theme, battle", bgm_pvpgame),
    ("se_hit.wav", "hit", "effect", "a thrown item lands: punchy thud", se_hit),
    ("se_hit_light.wav", "", "effect", "light slap, for small items", se_hit_light),
    ("se_hit_heavy.wav", "", "effect", "heavy crash, for big items and vehicles", se_hit_heavy),
    ("se_critical.wav", "", "effect", "critical hit: thud with a bright ring", se_critical),
    ("se_coin.wav", "", "effect", "coin picked up", se_coin),
    ("se_button.wav", "button", "effect", "button release click", se_button),
    ("se_popup.wav", "popup", "effect", "pop-up opens", se_popup),
    ("se_warnnig.wav", "warnnig", "effect", "warning double beep (also the low-HP blink)",
     se_warnnig),
    ("se_healing.wav", "healing", "effect", "health recovery chime", se_healing),
    ("se_recovery.wav", "", "effect", "the body gets up after a knock-out", se_recovery),
    ("se_levelup.wav", "", "effect", "level-up / upgrade arpeggio", se_levelup),
    ("se_knockout.wav", "", "effect", "knock-out: thud and falling wail", se_knockout),
    ("se_reward.wav", "", "effect", "reward fanfare", se_reward),
    ("se_luckybox.wav", "", "effect", "lucky box sparkle", se_luckybox),
    ("se_yam.wav", "YAM", "effect", "eating in the mini game: two munches", se_yam),
    ("se_muganblock.wav", "muganBlock", "effect", "tower shield blocks: metal clang",
     se_muganblock),
    ("se_muganhit.wav", "muganHit", "effect", "tower hit: deep crunch", se_muganhit),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = [
        "# Sound",
        "",
        "Every sound of the game, synthesised by `tools/assets/make_sounds.py` (Python",
        "standard library only; the same bytes on every run). 22050 Hz, 16-bit, mono WAV.",
        "Music files are whole bars and loop without a gap. \"Clip\" is the name the audio",
        "manager plays the file by; a blank clip is an extra effect for the game to use.",
        "",
        "| File | Clip | Kind | Sound |",
        "|---|---|---|---|",
    ]
    for name, clip, kind, what, fn in SOUNDS:
        peak = 0.7 if kind == "music" else 0.85
        write_wav(name, fn(), peak)
        clip_text = f'"{clip}"' if clip else ""
        lines.append(f"| `{name}` | {clip_text} | {kind} | {what} |")
    lines.append("")
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines))
    keep = {s[0] for s in SOUNDS}
    for fn in os.listdir(OUT):
        if fn.endswith(".wav") and fn not in keep:
            os.remove(os.path.join(OUT, fn))
    print(f"wrote {len(SOUNDS)} sounds to {OUT}")


if __name__ == "__main__":
    main()
