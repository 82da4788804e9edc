#!/usr/bin/env python3
"""Draws every picture of the game into data/art as SVG, plus its manifest.

Run from anywhere: python3 tools/assets/make_art.py
The output is deterministic: the same bytes on every run, so the files can be
committed and re-generated without noise. Everything is flat cartoon art in
one palette with thick rounded ink outlines, sized for a 720x1280 screen.
"""

import math
import os
import random
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import C, INK, Pen, doc, g, lin_grad, rad_grad  # noqa: E402
import art_boosters  # noqa: E402
import art_endurance  # noqa: E402
import art_items  # noqa: E402
import art_minigame  # noqa: E402
import art_online  # noqa: E402
import art_progression_a  # noqa: E402
import art_progression_b  # noqa: E402
import art_shop  # noqa: E402
import art_story  # noqa: E402
import art_tower  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "art")

HERO_W, HERO_H = 400, 560

# --------------------------------------------------------------------------
# The hero


def hero_head(face, P):
    """Head drawn around (0, 0); the caller places and tilts it."""
    hair = ("M-86,-6 Q-96,-70 -40,-88 L-56,-116 L-14,-96 L0,-128 L20,-96 L58,-112 L44,-82 "
            "Q94,-62 86,-6 Q62,-50 0,-54 Q-62,-50 -86,-6Z")
    tails = "M78,-16 Q124,-40 156,-20 Q134,-6 156,14 Q118,8 80,4Z"
    out = [
        P.path(tails, C["red"]),
        P.circle(-86, 12, 18, C["skin"]), P.circle(86, 12, 18, C["skin"]),
        P.circle(0, 0, 86, C["skin"]),
        P.path(hair, C["black"]),
        P.path("M-86,-14 Q0,-86 86,-14 L86,6 Q0,-62 -86,6Z", C["red"]),
        P.ellipse(-52, 34, 13, 8, C["blush"], 0, None, 0.8),
        P.ellipse(52, 34, 13, 8, C["blush"], 0, None, 0.8),
    ]
    if face == "idle":
        out += [
            P.line(-52, -16, -14, -6, 9), P.line(52, -16, 14, -6, 9),
            P.ellipse(-30, 12, 10, 14, INK, 0), P.ellipse(30, 12, 10, 14, INK, 0),
            P.circle(-27, 6, 4, "#ffffff", 0), P.circle(33, 6, 4, "#ffffff", 0),
            P.path("M-26,40 L26,40 Q22,62 0,62 Q-22,62 -26,40Z", C["white"], 5),
            P.line(-24, 50, 24, 50, 3),
            g(P.rect(-10, -6, 30, 13, 5, C["cream"], 4), "translate(52 54) rotate(-20)"),
        ]
    elif face == "groggy":
        swirl = "M{x},{y} m-3,0 a3,3 0 1 1 6,0 a7,7 0 1 1 -13,0 a11,11 0 1 1 20,0"
        out += [
            P.stroke_path(swirl.format(x=-30, y=10), 5),
            P.stroke_path(swirl.format(x=30, y=10), 5),
            P.path("M-24,44 Q-12,36 0,44 Q12,52 24,44 Q20,62 0,62 Q-20,62 -24,44Z", C["red_dk"],
                   5),
            P.path("M2,54 Q16,50 18,58 Q20,76 8,76 Q-2,74 2,54Z", C["pink"], 4),
            P.circle(-40, -92, 17, C["skin"]), P.shine(-44, -98, 6, 4),
        ]
    elif face == "sad":
        out += [
            P.line(-50, -4, -16, -14, 8), P.line(50, -4, 16, -14, 8),
            P.ellipse(-30, 16, 9, 11, INK, 0), P.ellipse(30, 16, 9, 11, INK, 0),
            P.stroke_path("M-18,54 Q0,40 18,54", 6),
        ]
    elif face == "cry":
        out += [
            P.pline([(-46, 2), (-18, 14), (-46, 26)], 7), P.pline([(46, 2), (18, 14), (46, 26)], 7),
            P.path("M-24,42 Q0,30 24,42 Q26,70 0,70 Q-26,70 -24,42Z", C["red_dk"], 5),
        ]
    elif face == "fierce":
        out += [
            P.line(-54, -22, -12, -2, 10), P.line(54, -22, 12, -2, 10),
            P.ellipse(-30, 16, 10, 12, INK, 0), P.ellipse(30, 16, 10, 12, INK, 0),
            P.circle(-27, 11, 3.5, "#ffffff", 0), P.circle(33, 11, 3.5, "#ffffff", 0),
            P.rect(-22, 42, 44, 16, 6, C["white"], 5), P.line(-22, 50, 22, 50, 3),
        ]
    else:  # healing: content, eyes closed
        out += [
            P.stroke_path("M-44,12 Q-30,-4 -16,12", 7), P.stroke_path("M16,12 Q30,-4 44,12", 7),
            P.path("M-24,36 Q0,70 24,36Z", C["red_dk"], 5),
            P.path("M-12,52 Q0,46 12,52 Q8,60 0,60 Q-8,60 -12,52Z", C["pink"], 0),
        ]
    return out


def hero_torso(P):
    return [
        P.path("M136,250 Q140,230 170,226 L230,226 Q260,230 264,250 L274,372 Q200,390 126,372Z",
               C["white"]),
        P.path("M176,226 Q200,250 224,226Z", C["skin"], 5),
        P.rect(124, 356, 152, 24, 10, C["black"]),
        P.rect(180, 352, 40, 32, 8, C["gold"]),
        P.circle(200, 368, 6, C["gold_dk"], 0),
    ]


def hero_shorts(P, y=376):
    d = (f"M130,{y - 6} L270,{y - 6} L284,{y + 70} L212,{y + 70} L200,{y + 40} L188,{y + 70} "
         f"L116,{y + 70}Z")
    return [P.path(d, C["blue"]), P.line(200, y, 200, y + 36, 5, C["blue_dk"])]


def hand(P, x, y, r):
    return [P.circle(x, y, r, C["cream"]), P.line(x - r + 6, y - 6, x + r - 6, y - 10, 4,
                                                  C["skin_dk"]),
            P.line(x - r + 6, y + 8, x + r - 6, y + 4, 4, C["skin_dk"])]


def hero(pose, flash=False):
    P = Pen(8)
    body, defs = [], ""
    if pose == "idle":
        body += [P.ellipse(200, 532, 132, 18, INK, 0, None, 0.18)]
        body += [P.limb([(168, 420), (138, 468), (126, 506)], 44, C["skin"]),
                 P.limb([(232, 420), (262, 468), (274, 506)], 44, C["skin"]),
                 P.ellipse(116, 516, 36, 18, C["red"]), P.ellipse(284, 516, 36, 18, C["red"])]
        body += hero_shorts(P) + hero_torso(P)
        body += [P.limb([(150, 262), (100, 322), (124, 248)], 40, C["skin"]),
                 P.limb([(250, 262), (300, 322), (276, 248)], 40, C["skin"])]
        body += [g(hero_head("idle", P), "translate(200 148)")]
        body += hand(P, 120, 238, 32) + hand(P, 280, 238, 32)
    elif pose == "groggy":
        body += [P.ellipse(200, 528, 160, 18, INK, 0, None, 0.18)]
        body += [P.limb([(178, 450), (122, 484), (86, 500)], 44, C["skin"]),
                 P.limb([(222, 450), (278, 484), (314, 500)], 44, C["skin"]),
                 P.ellipse(66, 496, 22, 32, C["red"]), P.ellipse(334, 496, 22, 32, C["red"]),
                 P.ellipse(66, 496, 10, 18, C["red_dk"], 0),
                 P.ellipse(334, 496, 10, 18, C["red_dk"], 0)]
        body += hero_shorts(P, 430)
        body += [g(hero_torso(P), "translate(0 70) rotate(-7 200 300)")]
        body += [P.limb([(152, 334), (122, 400), (102, 462)], 40, C["skin"]),
                 P.limb([(256, 326), (286, 392), (302, 456)], 40, C["skin"])]
        body += hand(P, 100, 468, 26) + hand(P, 304, 462, 26)
        body += [g(hero_head("groggy", P), "translate(190 226) rotate(-18)")]
        body += [P.star(96, 92, 24, 10, C["yellow"], sw=6), P.star(200, 40, 20, 8, C["yellow"],
                                                                    sw=6),
                 P.star(300, 86, 24, 10, C["yellow"], sw=6)]
        body += [P.path("M318,180 Q330,200 318,212 Q306,200 318,180Z", C["sky"], 5)]
    else:
        defs = rad_grad("glow", [(0, "#fff6a8", 0.95), (0.6, "#c8f5a0", 0.5),
                                 (1, "#c8f5a0", 0)])
        body += [P.ellipse(200, 290, 196, 270, "url(#glow)", 0)]
        body += [P.ellipse(200, 532, 110, 16, INK, 0, None, 0.18)]
        body += [P.limb([(172, 420), (164, 466), (160, 506)], 44, C["skin"]),
                 P.limb([(228, 420), (236, 466), (240, 506)], 44, C["skin"]),
                 P.ellipse(150, 516, 34, 17, C["red"]), P.ellipse(250, 516, 34, 17, C["red"])]
        body += hero_shorts(P) + hero_torso(P)
        body += [P.limb([(148, 262), (122, 320), (160, 344)], 40, C["skin"]),
                 P.limb([(252, 262), (278, 320), (240, 344)], 40, C["skin"])]
        body += [g(hero_head("healing", P), "translate(200 146)")]
        body += gupbap_bowl(P, 200, 320, 1.0)
        body += hand(P, 146, 344, 24) + hand(P, 254, 344, 24)
        for x, y, s in ((70, 150, 1.0), (334, 122, 1.2), (62, 330, 0.8), (340, 300, 1.0)):
            body += plus(P, x, y, 14 * s, 10 * s)
    svg = doc(HERO_W, HERO_H, body, defs)
    if flash:
        # White silhouette of the same pose, for the hit flash overlay.
        svg = re.sub(r'(fill|stroke)="#[0-9a-fA-F]{6}"', r'\1="#ffffff"', svg)
    return svg


def plus(P, x, y, r, w):
    """A green healing cross, outlined as one shape."""
    h, v = [(x - r, y), (x + r, y)], [(x, y - r), (x, y + r)]
    return [P.pline(h, w + 2 * P.sw), P.pline(v, w + 2 * P.sw),
            P.pline(h, w, C["green"]), P.pline(v, w, C["green"])]


def gupbap_bowl(P, cx, cy, s):
    """A steaming earthenware bowl of rice soup, rim centred on (cx, cy)."""
    def T(x, y):
        return f"{cx + x * s:.1f},{cy + y * s:.1f}"
    steam = []
    for dx in (-26, 0, 26):
        pts = [(cx + (dx + 8 * math.sin(i)) * s, cy + (-18 - 14 * i) * s) for i in range(5)]
        steam += [P.pline(pts, 14 * s, INK), P.pline(pts, 6 * s, "#ffffff")]
    return steam + [
        P.path(f"M{T(-62, -2)} L{T(62, -2)} Q{T(58, 56)} {T(0, 60)} Q{T(-58, 56)} {T(-62, -2)}Z",
               C["black"], 8 * s),
        P.line(cx - 50 * s, cy + 22 * s, cx + 50 * s, cy + 22 * s, 5 * s, "#5b5366"),
        P.ellipse(cx, cy - 2 * s, 64 * s, 15 * s, C["brown_dk"], 8 * s),
        P.ellipse(cx, cy - 2 * s, 52 * s, 9 * s, "#e0653a", 0),
        P.circle(cx - 20 * s, cy - 4 * s, 4 * s, C["green"], 0),
        P.circle(cx + 14 * s, cy - 2 * s, 4 * s, C["green"], 0),
        P.circle(cx + 2 * s, cy - 6 * s, 3.5 * s, C["rice"], 0),
    ]


def helmet_parts(P):
    """The champion's helmet in its 220x200 box, drawn with the given pen."""
    shell = ("M24,132 Q24,20 110,20 Q196,20 196,132 L196,162 Q196,178 180,178 L160,178 L156,116 "
             "Q110,94 64,116 L60,178 L40,178 Q24,178 24,162Z")
    k = P.sw / 8  # the inner lines follow the pen
    return [
        P.stroke_path("M58,172 Q110,204 162,172", 14 * k),
        P.stroke_path("M58,172 Q110,204 162,172", 6 * k, C["brown"]),
        P.path(shell, C["red"]),
        P.stroke_path("M66,120 Q110,100 154,120", 7 * k, C["red_dk"]),
        P.star(110, 62, 26, 11, C["gold"], sw=6 * k),
        P.line(150, 44, 168, 70, 5 * k, C["red_dk"]), P.line(160, 42, 172, 58, 4 * k, C["red_dk"]),
        P.shine(62, 58, 12, 22, 0.45),
    ]


def father_helmet():
    return doc(220, 200, helmet_parts(Pen(8)))


# --------------------------------------------------------------------------
# Interface pieces

BTN_W, BTN_H = 320, 112


def button(face, lip, pressed=False):
    P = Pen(7)
    if pressed:
        parts = [P.rect(6, 18, 308, 88, 32, lip), P.rect(6, 18, 308, 80, 32, face),
                 P.rect(28, 28, 264, 14, 7, "#ffffff", 0, None, 0.3)]
    else:
        parts = [P.rect(6, 6, 308, 100, 32, lip), P.rect(6, 6, 308, 86, 32, face),
                 P.rect(28, 16, 264, 16, 8, "#ffffff", 0, None, 0.45)]
    return doc(BTN_W, BTN_H, parts)


def round_button(face, lip, pressed=False):
    P = Pen(7)
    if pressed:
        parts = [P.circle(60, 68, 52, lip), P.circle(60, 66, 50, face)]
    else:
        parts = [P.circle(60, 64, 54, lip), P.circle(60, 58, 52, face),
                 P.ellipse(44, 34, 18, 9, "#ffffff", 0, None, 0.45)]
    return doc(120, 124, parts)


def panel_window():
    P = Pen(10)
    return doc(640, 900, [
        P.rect(8, 8, 624, 884, 44, C["cream"]),
        P.path("M8,118 L8,52 Q8,8 52,8 L588,8 Q632,8 632,52 L632,118Z", C["orange"]),
        P.rect(36, 146, 568, 718, 26, "#fffdf6", 5),
        P.circle(52, 62, 10, C["yellow"], 5), P.circle(588, 62, 10, C["yellow"], 5),
        P.rect(90, 26, 460, 14, 7, "#ffffff", 0, None, 0.35),
    ])


def panel_card():
    P = Pen(6)
    return doc(600, 160, [
        P.rect(6, 10, 588, 144, 26, "#e8d6b4", 6),
        P.rect(6, 6, 588, 140, 26, C["white"], 6),
        P.rect(22, 22, 108, 108, 18, C["cream"], 5),
    ])


def panel_tab(on):
    P = Pen(6)
    top = 6 if on else 18
    col = C["orange"] if on else "#c9b79a"
    d = f"M6,86 L6,{top + 24} Q6,{top} 30,{top} L170,{top} Q194,{top} 194,{top + 24} L194,86"
    parts = [P.path(d + "Z", col)]
    if on:
        parts.append(P.rect(28, top + 10, 144, 10, 5, "#ffffff", 0, None, 0.4))
    return doc(200, 90, parts)


def gauge_frame():
    P = Pen(8)
    return doc(600, 56, [P.rect(4, 4, 592, 48, 24, "#5b4a5a")])


def gauge_fill(col, dk):
    P = Pen(0)
    return doc(584, 40, [
        P.rect(0, 0, 584, 40, 20, col, 0),
        P.rect(0, 24, 584, 16, 8, dk, 0),
        P.rect(0, 22, 584, 6, 0, col, 0),
        P.rect(14, 6, 556, 9, 4.5, "#ffffff", 0, None, 0.45),
    ])


def gauge_ring(fill):
    P = Pen(8)
    if fill:
        return doc(200, 200, [P.circle(100, 100, 80, "none", 26, C["sky"])])
    return doc(200, 200, [P.circle(100, 100, 80, "none", 40), P.circle(100, 100, 80, "none", 26,
                                                                        "#5b4a5a")])


# --------------------------------------------------------------------------
# Currency icons and drops


def coin(size):
    P = Pen(6 * size / 128)
    k = size / 128
    return doc(size, size, [
        P.circle(64 * k, 68 * k, 54 * k, C["gold_dk"]),
        P.circle(64 * k, 62 * k, 54 * k, C["gold"]),
        P.circle(64 * k, 62 * k, 38 * k, "none", 5 * k, C["gold_dk"]),
        P.star(64 * k, 63 * k, 22 * k, 10 * k, C["yellow_dk"], sw=0),
        P.ellipse(44 * k, 36 * k, 12 * k, 7 * k, "#ffffff", 0, None, 0.6),
    ])


def icon_diamond():
    P = Pen(6)
    return doc(128, 128, [
        P.poly([(22, 48), (42, 20), (86, 20), (106, 48), (64, 112)], C["sky"]),
        P.poly([(22, 48), (106, 48), (64, 112)], C["blue"], 0),
        P.poly([(42, 48), (86, 48), (64, 112)], "#a9e2fb", 0),
        P.poly([(22, 48), (42, 20), (86, 20), (106, 48), (64, 112)], "none"),
        P.pline([(22, 48), (106, 48)], 5), P.pline([(42, 20), (52, 48), (64, 20), (76, 48),
                                                    (86, 20)], 4),
        P.ellipse(46, 32, 8, 4, "#ffffff", 0, None, 0.8),
    ])


def icon_gupbap():
    return doc(128, 128, gupbap_bowl(Pen(6), 64, 72, 0.82))


def rice_bowl(size):
    k = size / 128
    P = Pen(6 * k)
    grains = [P.ellipse((46 + 14 * i) * k, (42 - 6 * (i % 2)) * k, 4 * k, 2.5 * k, "#e9e6d6", 0)
              for i in range(3)]
    return doc(size, size, [
        P.path(f"M{18 * k},{56 * k} Q{20 * k},{16 * k} {64 * k},{16 * k} "
               f"Q{108 * k},{16 * k} {110 * k},{56 * k}Z", C["rice"]),
        *grains,
        P.path(f"M{12 * k},{56 * k} L{116 * k},{56 * k} Q{112 * k},{106 * k} {64 * k},{108 * k} "
               f"Q{16 * k},{106 * k} {12 * k},{56 * k}Z", C["white"]),
        P.line(24 * k, 74 * k, 104 * k, 74 * k, 6 * k, C["blue"]),
        P.rect(46 * k, 104 * k, 36 * k, 14 * k, 5 * k, C["white"]),
    ])


def icon_key():
    P = Pen(6)
    return doc(128, 128, [
        P.path("M60,56 L116,56 L116,74 L106,74 L106,88 L92,88 L92,74 L84,74 L84,84 L70,84 "
               "L70,74 L60,74Z", C["gold"]),
        P.circle(40, 64, 28, C["gold"]), P.circle(36, 64, 10, C["white"], 5),
        P.ellipse(34, 46, 8, 4, "#ffffff", 0, None, 0.6),
    ])


def icon_ticket():
    P = Pen(6)
    d = ("M10,34 L118,34 L118,52 A12,12 0 0 0 118,76 L118,94 L10,94 L10,76 A12,12 0 0 0 10,52Z")
    return doc(128, 128, [
        g(P.path(d, C["pink"]) + "".join(P.rect(84, 40 + 12 * i, 4, 7, 2, INK, 0)
                                         for i in range(5))
          + P.star(48, 64, 18, 8, C["yellow"], sw=4), "rotate(-12 64 64)"),
    ])


def lucky_box():
    P = Pen(7)
    return doc(160, 160, [
        P.ellipse(80, 148, 62, 8, INK, 0, None, 0.18),
        P.rect(22, 64, 116, 80, 10, C["purple"]),
        P.rect(14, 48, 132, 30, 10, "#b58be6"),
        P.rect(68, 48, 24, 96, 4, C["yellow"]),
        P.path("M80,48 Q50,10 44,34 Q44,50 80,48Z", C["yellow"], 6),
        P.path("M80,48 Q110,10 116,34 Q116,50 80,48Z", C["yellow"], 6),
        P.stroke_path("M38,92 Q38,84 46,84 Q54,84 54,92 Q54,98 46,102 L46,108", 5,
                      "#ffffff"),
        P.circle(46, 118, 3, "#ffffff", 0),
        P.stroke_path("M106,92 Q106,84 114,84 Q122,84 122,92 Q122,98 114,102 L114,108", 5,
                      "#ffffff"),
        P.circle(114, 118, 3, "#ffffff", 0),
    ])


# --------------------------------------------------------------------------
# Effects


def burst(size, outer, inner, n, critical):
    P = Pen(6)
    c = size / 2
    parts = [P.star(c, c, c * 0.92, c * 0.55, outer, n, sw=7),
             P.star(c, c, c * 0.6, c * 0.34, inner, n, rot=-90 + 180 / n, sw=5),
             P.circle(c, c, c * 0.18, "#ffffff", 0)]
    if critical:
        for i in range(6):
            a = math.radians(30 + 60 * i)
            x1, y1 = c + c * 0.86 * math.cos(a), c + c * 0.86 * math.sin(a)
            parts.append(P.circle(x1, y1, 7, C["yellow"], 4))
    return doc(size, size, parts)


def fx_low_hp():
    defs = rad_grad("edge", [(0, "#ea4f47", 0), (0.62, "#ea4f47", 0), (1, "#d42a2a", 0.75)],
                    0.5, 0.5, 0.75)
    return doc(720, 1280, [f'<rect x="0" y="0" width="720" height="1280" fill="url(#edge)"/>'],
               defs)


def fx_heal():
    P = Pen(6)
    parts = []
    for x, y, s in ((100, 100, 2.2), (40, 44, 1.0), (160, 50, 0.9), (156, 158, 1.1),
                    (44, 156, 0.8)):
        parts += plus(P, x, y, 16 * s, 11 * s)
    return doc(200, 200, parts)


def fx_stars():
    P = Pen(6)
    return doc(260, 110, [
        P.ellipse(130, 62, 116, 34, "none", 5, C["yellow_dk"], 0.6),
        P.star(32, 62, 22, 9, C["yellow"]), P.star(130, 28, 22, 9, C["yellow"]),
        P.star(226, 62, 22, 9, C["yellow"]), P.star(130, 92, 14, 6, C["white"]),
    ])


# --------------------------------------------------------------------------
# Uniforms, pets, mini game, tower


UNIFORM_COLOURS = [C["white"], C["red"], C["blue"], C["green"], C["purple"], C["black"],
                   C["gold"]]


def uniform_icon(col):
    P = Pen(6)
    d = ("M36,22 L50,14 Q64,30 78,14 L92,22 L120,48 L104,68 L94,60 L94,114 L34,114 L34,60 "
         "L24,68 L8,48Z")
    trim = C["yellow"] if col != C["gold"] else C["red"]
    return doc(128, 128, [P.path(d, col), P.stroke_path("M50,14 Q64,30 78,14", 7, trim),
                          P.rect(34, 90, 60, 10, 0, trim, 5)])


def uniform_marker():
    P = Pen(6)
    return doc(64, 64, [P.circle(32, 32, 26, C["green"]),
                        P.pline([(19, 33), (28, 42), (45, 23)], 8, "#ffffff")])


def pet_punch():
    P = Pen(6)
    return doc(128, 128, [
        P.rect(18, 72, 34, 40, 8, C["white"]),
        P.path("M42,92 Q16,80 22,46 Q30,14 70,14 Q114,14 114,58 Q114,104 66,108 Q48,108 42,92Z",
               C["red"]),
        P.path("M44,74 Q34,54 52,46 Q66,44 70,60", C["red"], 6),
        P.shine(84, 32, 14, 7),
    ])


def pet_boot():
    P = Pen(6)
    return doc(128, 128, fit([
        P.path("M22,42 Q8,32 12,18 Q26,24 34,32 Q28,18 36,10 Q46,22 44,36Z", C["white"], 5),
        P.path("M36,20 L78,20 L78,72 Q116,74 120,98 L120,112 L30,112 Z", C["blue"]),
        P.rect(26, 104, 100, 14, 6, C["navy"]),
        P.line(44, 40, 70, 40, 5, C["yellow"]), P.line(44, 56, 70, 56, 5, C["yellow"]),
    ], 128, 128, 0.9))


def pet_hell():
    P = Pen(6)
    return doc(128, 128, [
        P.path("M22,56 Q6,40 10,12 Q26,30 36,42Z", C["cream"]),
        P.path("M106,56 Q122,40 118,12 Q102,30 92,42Z", C["cream"]),
        P.path("M18,96 Q18,30 64,30 Q110,30 110,96Z", C["grey"]),
        P.rect(12, 88, 104, 20, 8, C["grey_dk"]),
        P.rect(56, 30, 16, 66, 6, C["gold"]),
        P.shine(40, 54, 6, 12),
    ])


def pet_cape():
    P = Pen(6)
    return doc(128, 128, [
        P.path("M40,18 L88,18 Q98,70 118,112 Q92,122 64,110 Q36,122 10,112 Q30,70 40,18Z",
               C["red"]),
        P.rect(34, 12, 60, 14, 7, C["gold"]),
        P.stroke_path("M64,34 Q60,70 64,108", 4, C["red_dk"]),
    ])


def pet_something():
    P = Pen(6)
    return doc(128, 128, [
        P.ellipse(64, 118, 30, 5, INK, 0, None, 0.2),
        P.path("M24,70 Q24,18 64,18 Q104,18 104,70 L104,100 L92,90 L80,102 L64,90 L48,102 "
               "L36,90 L24,100Z", C["purple"]),
        P.ellipse(50, 58, 8, 11, INK, 0), P.ellipse(78, 58, 8, 11, INK, 0),
        P.circle(52, 54, 3, "#ffffff", 0), P.circle(80, 54, 3, "#ffffff", 0),
        P.ellipse(40, 74, 7, 4, C["pink"], 0), P.ellipse(88, 74, 7, 4, C["pink"], 0),
        P.shine(46, 32, 10, 6),
    ])


def minigame_box(kind):
    P = Pen(7)
    if kind == "empty":
        return doc(180, 130, [P.rect(10, 14, 160, 104, 18, "none", 6, C["grey_dk"], 0.6)])
    lid = C["gold"] if kind == "fever" else C["red"]
    parts = [P.rect(10, 20, 160, 100, 16, lid),
             P.rect(22, 32, 84, 76, 10, C["rice"], 5),
             P.rect(112, 32, 46, 36, 8, C["yellow"], 5),
             P.rect(112, 72, 46, 36, 8, "#d9674e", 5),
             P.circle(64, 70, 8, C["red"], 4)]
    if kind == "fever":
        parts += [P.star(156, 22, 13, 6, C["white"], sw=4), P.star(22, 114, 11, 5, C["white"],
                                                                  sw=4)]
    return doc(180, 130, parts)


def item_armball():
    P = Pen(7)
    return doc(200, 160, fit([
        P.limb([(36, 80), (92, 80)], 44, C["purple"]),
        P.path("M84,40 Q84,24 112,24 L164,24 Q194,24 194,58 L194,104 Q194,136 164,136 "
               "L112,136 Q84,136 84,120Z", C["purple_dk"]),
        P.line(150, 30, 150, 130, 5), P.line(124, 92, 176, 92, 5),
        P.shine(120, 40, 20, 7, 0.4),
    ], 200, 160, 0.86))


def tower_shield():
    P = Pen(8)
    return doc(200, 220, [
        P.path("M100,10 L186,40 Q186,150 100,210 Q14,150 14,40Z", C["steel"]),
        P.path("M100,34 L162,54 Q162,136 100,182 Q38,136 38,54Z", C["blue"], 6),
        P.star(100, 100, 36, 15, C["gold"], sw=6),
    ])


def ui_reddot():
    P = Pen(4)
    return doc(40, 40, [P.circle(20, 20, 15, C["red"]), P.circle(15, 15, 4, "#ffffff", 0,
                                                                  None, 0.7)])


def icon_close():
    P = Pen(6)
    return doc(96, 96, [P.circle(48, 48, 40, C["red"]),
                        P.line(32, 32, 64, 64, 12, "#ffffff"), P.line(64, 32, 32, 64, 12,
                                                                      "#ffffff")])


def icon_back():
    P = Pen(6)
    return doc(96, 96, [P.circle(48, 48, 40, C["blue"]),
                        P.pline([(54, 26), (32, 48), (54, 70)], 12, "#ffffff"),
                        P.line(34, 48, 68, 48, 12, "#ffffff")])


def label_plate():
    """A dark rounded plate behind a text over busy art: timers, prompts."""
    P = Pen(6)
    return doc(480, 96, [
        P.rect(4, 4, 472, 88, 44, C["black"], 6, INK, 0.86),
        P.rect(44, 14, 392, 10, 5, "#ffffff", 0, None, 0.14),
    ])


def icon_ranking():
    """A gold trophy on a stand: the ranking window's button face."""
    P = Pen(6)
    return doc(128, 128, [
        P.stroke_path("M34,34 Q10,34 14,56 Q18,74 42,74", 8),
        P.stroke_path("M94,34 Q118,34 114,56 Q110,74 86,74", 8),
        P.path("M30,22 L98,22 L96,52 Q92,86 64,90 Q36,86 32,52Z", C["gold"]),
        P.path("M42,30 L52,30 L50,60 Q48,72 56,80 Q40,74 40,56Z", "#ffffff", 0, None, 0.35),
        P.rect(56, 88, 16, 14, 3, C["gold_dk"]),
        P.rect(36, 100, 56, 18, 6, C["brown"]),
        P.star(64, 50, 14, 6, C["yellow_dk"], sw=0),
    ])


def ranking_card():
    """One row of a ranking list: a slot for the rank mark, then the name and the score."""
    P = Pen(6)
    return doc(560, 110, [
        P.rect(6, 10, 548, 94, 24, "#e8d6b4", 6),
        P.rect(6, 6, 548, 90, 24, C["white"], 6),
        P.circle(58, 51, 34, C["cream"], 5),
    ])


def rank_medal(face, rim):
    """A ribboned medal for the first three ranks."""
    P = Pen(5)
    return doc(80, 80, [
        P.poly([(22, 4), (36, 4), (44, 30), (30, 34)], C["red"]),
        P.poly([(58, 4), (44, 4), (36, 30), (50, 34)], C["blue"]),
        P.circle(40, 50, 26, rim),
        P.circle(40, 50, 18, face, 4),
        P.star(40, 51, 10, 4.5, rim, sw=0),
        P.shine(31, 41, 6, 3.5, 0.6),
    ])


def rank_other():
    """The plain round badge behind a rank number from the fourth on."""
    P = Pen(5)
    return doc(80, 80, [P.circle(40, 40, 30, C["cream"]), P.circle(40, 40, 22, "none", 3,
                                                                  "#e8d6b4")])


def icon_sound(on):
    P = Pen(6)
    parts = [P.path("M18,40 L38,40 L60,20 L60,108 L38,88 L18,88Z", C["white"])]
    if on:
        parts += [P.stroke_path("M74,46 Q86,64 74,82", 7), P.stroke_path("M86,34 Q108,64 86,94",
                                                                         7)]
    else:
        parts += [P.line(76, 46, 108, 82, 8, C["red"]), P.line(108, 46, 76, 82, 8, C["red"])]
    return doc(128, 128, parts)



# --------------------------------------------------------------------------
# Upgrades, weapons and training flags


def icon_upgrade():
    """A green arrow rising out of a dumbbell: the upgrade window's button face."""
    P = Pen(6)
    return doc(128, 128, [
        P.rect(14, 84, 100, 16, 8, C["steel"]),
        P.rect(10, 70, 18, 44, 6, C["black"]), P.rect(100, 70, 18, 44, 6, C["black"]),
        P.poly([(64, 10), (104, 52), (80, 52), (80, 80), (48, 80), (48, 52), (24, 52)],
               C["green"]),
        P.shine(56, 32, 8, 4, 0.55),
    ])


def flag_parts(P, col, dk, sign):
    """A training flag on its pole, in a 128x200 box; sign is the mark on the cloth."""
    cloth = "M30,16 Q62,4 92,16 Q112,24 116,16 L116,70 Q96,80 76,70 Q52,58 30,70Z"
    marks = {
        "plus": [P.rect(66, 30, 12, 34, 4, C["white"], 4),
                 P.rect(55, 41, 34, 12, 4, C["white"], 4)],
        "heart": [P.path("M72,62 L56,46 Q48,36 58,30 Q66,26 72,36 Q78,26 86,30 Q96,36 88,46Z",
                         C["white"], 4)],
        "fist": [P.rect(56, 30, 34, 28, 10, C["white"], 4), P.line(64, 32, 64, 44, 3),
                 P.line(74, 32, 74, 44, 3), P.line(82, 32, 82, 44, 3)],
        "shield": [P.path("M72,26 L90,32 Q90,54 72,64 Q54,54 54,32Z", C["white"], 4)],
    }
    return [
        P.rect(20, 8, 12, 184, 6, C["wood"]),
        P.circle(26, 10, 9, C["gold"], 5),
        P.path(cloth, col),
        P.path("M30,58 Q52,48 76,60 Q96,70 116,60 L116,70 Q96,80 76,70 Q52,58 30,70Z", dk, 0),
        *marks[sign],
        P.ellipse(26, 192, 22, 6, C["brown_dk"], 4),
    ]


def flag(col, dk, sign):
    """A raised training flag beside the hero."""
    return doc(128, 200, flag_parts(Pen(6), col, dk, sign))


def icon_flag():
    """The training flags' window button face: a flag in a square."""
    return doc(128, 128, [g(flag_parts(Pen(8), C["red"], C["red_dk"], "fist"),
                            "translate(26 0) scale(0.64)")])


def ui_lock():
    """A padlock over a weapon that is not unlocked yet."""
    P = Pen(6)
    return doc(96, 112, [
        P.stroke_path("M26,52 L26,36 Q26,10 48,10 Q70,10 70,36 L70,52", 12, C["steel"]),
        P.stroke_path("M26,52 L26,36 Q26,10 48,10 Q70,10 70,36 L70,52", 4, INK),
        P.rect(12, 48, 72, 56, 12, C["gold"]),
        P.circle(48, 70, 8, C["black"], 0), P.rect(44, 72, 8, 18, 3, C["black"], 0),
        P.shine(28, 60, 8, 4, 0.5),
    ])

# --------------------------------------------------------------------------
# Backgrounds (720x1280). The middle of the screen stays calm: the hero and
# the flying items live there.

BW, BH = 720, 1280


def full_rect(fill):
    return f'<rect x="0" y="0" width="{BW}" height="{BH}" fill="{fill}"/>'


def cloud(P, x, y, s):
    return g([P.circle(0, 0, 34, "#ffffff", 6), P.circle(40, -14, 42, "#ffffff", 6),
              P.circle(82, 2, 30, "#ffffff", 6), P.rect(-20, 0, 120, 30, 15, "#ffffff", 0)],
             f"translate({x} {y}) scale({s})")


def bg_home():
    P = Pen(8)
    parts = [full_rect("#f4dcae")]
    for i in range(8):
        if i % 2:
            parts.append(P.rect(i * 90, 120, 90, 860, 0, "#ebcd98", 0))
    parts += [
        P.rect(-10, 0, 740, 124, 0, C["brown"]), P.line(0, 110, 720, 110, 8, C["brown_dk"]),
        P.rect(52, 200, 170, 210, 16, C["sky"]), P.line(137, 200, 137, 410, 10),
        P.line(52, 305, 222, 305, 10), P.ellipse(110, 250, 22, 12, "#ffffff", 0, None, 0.8),
        P.rect(498, 200, 170, 210, 16, C["sky"]), P.line(583, 200, 583, 410, 10),
        P.line(498, 305, 668, 305, 10), P.ellipse(556, 250, 22, 12, "#ffffff", 0, None, 0.8),
        # training banner with a fist emblem
        P.line(300, 116, 300, 150, 6), P.line(420, 116, 420, 150, 6),
        P.path("M270,146 L450,146 L450,330 L360,300 L270,330Z", C["red"]),
        P.circle(360, 224, 56, C["cream"], 6),
        g(art_items._fist(C["skin"], C["skin_dk"]), "translate(318 182) scale(0.52)"),
        # floor
        P.rect(-10, 980, 740, 310, 0, C["wood"]),
        P.line(0, 980, 720, 980, 10),
    ]
    for x in (-120, 0, 120, 240, 360, 480, 600, 720, 840):
        parts.append(P.line(360 + (x - 360) * 0.5, 984, x, 1280, 5, C["brown"]))
    parts += [P.line(0, 1080, 720, 1080, 5, C["brown"]), P.line(0, 1190, 720, 1190, 5,
                                                                C["brown"])]
    parts += [P.path("M150,1010 L570,1010 L640,1180 L80,1180Z", C["blue"]),
              P.path("M190,1030 L530,1030 L580,1160 L140,1160Z", "none", 6, "#ffffff")]
    # punching bags and dumbbells at the edges
    for x in (44, 676):
        parts += [P.line(x, 110, x, 520, 6, C["grey_dk"]),
                  P.rect(x - 38, 520, 76, 230, 34, C["red"]),
                  P.rect(x - 38, 570, 76, 20, 0, C["red_dk"], 5),
                  P.rect(x - 38, 690, 76, 20, 0, C["red_dk"], 5)]
    for x in (70, 560):
        parts += [P.limb([(x, 1224), (x + 90, 1224)], 12, C["grey_dk"]),
                  P.rect(x - 16, 1196, 24, 56, 8, C["black"]),
                  P.rect(x + 82, 1196, 24, 56, 8, C["black"])]
    return doc(BW, BH, parts)


def bg_park():
    P = Pen(8)
    defs = lin_grad("sky", [(0, "#6ec3f0"), (1, "#d4f0ff")])
    parts = [full_rect("url(#sky)"),
             P.circle(600, 170, 70, C["yellow"]),
             cloud(P, 80, 220, 1.0), cloud(P, 430, 330, 0.8),
             P.path("M-20,860 Q180,700 420,820 Q600,720 740,800 L740,1300 L-20,1300Z",
                    "#9ad77a"),
             P.path("M-20,960 Q300,880 740,960 L740,1300 L-20,1300Z", C["green"])]
    for x, y, s in ((90, 860, 1.0), (640, 830, 1.2), (540, 920, 0.8)):
        parts.append(g([P.rect(-14, 0, 28, 110, 6, C["brown"]),
                        P.circle(0, -20, 60, C["green_dk"]), P.circle(-36, 10, 40, C["green_dk"]),
                        P.circle(36, 10, 40, C["green_dk"])], f"translate({x} {y}) scale({s})"))
    parts += [P.rect(90, 1120, 200, 24, 8, C["wood"]), P.rect(90, 1080, 200, 24, 8, C["wood"]),
              P.rect(110, 1140, 18, 50, 4, C["brown_dk"]), P.rect(252, 1140, 18, 50, 4,
                                                                  C["brown_dk"])]
    for i, x in enumerate((400, 470, 560, 640)):
        parts.append(P.circle(x, 1180 + (i % 2) * 30, 10, [C["pink"], C["yellow"]][i % 2], 4))
    return doc(BW, BH, parts, defs)


def bg_beach():
    P = Pen(8)
    defs = lin_grad("sky", [(0, "#ffb970"), (0.5, "#ffe2a8"), (1, "#bfe8ff")])
    parts = [full_rect("url(#sky)"),
             P.circle(360, 560, 120, "#fff1a8", 0),
             P.rect(-10, 620, 740, 360, 0, C["blue"], 0),
             P.line(-10, 620, 730, 620, 8)]
    for y in (680, 760, 850, 930):
        for x in range(-40, 760, 160):
            parts.append(P.stroke_path(f"M{x},{y} q20,-14 40,0 q20,14 40,0", 5, "#bfe8ff"))
    parts += [P.path("M-20,980 Q360,900 740,980 L740,1300 L-20,1300Z", "#f7dca0"),
              P.stroke_path("M96,1260 Q70,1020 150,860", 34),
              P.stroke_path("M96,1260 Q70,1020 150,860", 20, C["brown"])]
    for a in (-150, -110, -60, -20, 20):
        r = math.radians(a)
        x2, y2 = 150 + 150 * math.cos(r), 860 + 150 * math.sin(r) + 60
        parts.append(P.path(f"M150,860 Q{(150 + x2) / 2},{min(860, y2) - 40} {x2:.1f},{y2:.1f} "
                            f"Q{(150 + x2) / 2},{min(860, y2) + 10} 150,870Z", C["green"], 6))
    parts += [P.circle(150, 870, 18, C["brown_dk"], 6),
              P.line(560, 1180, 600, 960, 8),
              P.path("M470,990 Q600,860 730,990Z", C["red"]),
              P.path("M560,990 Q600,880 640,990Z", C["white"], 0),
              P.path("M470,990 Q600,860 730,990Z", "none"),
              P.circle(420, 1180, 36, C["white"]),
              P.path("M420,1144 Q440,1180 420,1216 Q400,1180 420,1144Z", C["red"], 5)]
    return doc(BW, BH, parts, defs)


def bg_night():
    P = Pen(8)
    rnd = random.Random(3)
    defs = lin_grad("sky", [(0, "#1c1f46"), (1, "#53457f")])
    parts = [full_rect("url(#sky)"), P.circle(560, 200, 64, "#fff6c8"),
             P.circle(590, 180, 54, "#2a2d5a", 0)]
    for _ in range(40):
        parts.append(P.circle(rnd.randint(10, 710), rnd.randint(20, 600),
                              rnd.choice((2, 3, 4)), "#fff6c8", 0))
    x = -20
    while x < 740:
        w = rnd.randint(90, 150)
        h = rnd.randint(260, 560)
        top = 1000 - h
        parts.append(P.rect(x, top, w, h + 300, 6, rnd.choice(("#2b3566", "#3a3f78",
                                                               "#323061"))))
        for wy in range(top + 30, 980, 50):
            for wx in range(x + 18, x + w - 24, 34):
                if rnd.random() < 0.45:
                    parts.append(P.rect(wx, wy, 16, 24, 3, C["yellow"], 0))
        x += w + rnd.randint(4, 20)
    parts += [P.rect(-10, 1000, 740, 290, 0, "#3b3a4e"),
              P.rect(-10, 1130, 740, 20, 0, C["yellow"], 0)]
    for lx in (120, 600):
        parts += [P.line(lx, 1000, lx, 760, 10), P.circle(lx, 750, 20, "#fff1a8"),
                  P.ellipse(lx, 820, 90, 70, "#fff1a8", 0, None, 0.18)]
    return doc(BW, BH, parts, defs)


def bg_snow():
    P = Pen(8)
    rnd = random.Random(4)
    defs = lin_grad("sky", [(0, "#a7d3f2"), (1, "#eef7ff")])
    parts = [full_rect("url(#sky)"),
             P.path("M-40,900 L200,420 L440,900Z", "#8fa7c8"),
             P.path("M200,420 L258,536 L226,516 L200,548 L170,516 L142,536Z", C["white"], 6),
             P.path("M260,900 L540,340 L800,900Z", "#7990b6"),
             P.path("M540,340 L608,476 L570,452 L540,490 L506,454 L472,476Z", C["white"], 6),
             P.path("M-20,960 Q360,860 740,960 L740,1300 L-20,1300Z", C["white"])]
    for x, y, s in ((70, 980, 1.1), (650, 960, 1.3), (580, 1060, 0.8), (140, 1100, 0.7)):
        parts.append(g([P.rect(-10, 60, 20, 40, 4, C["brown"]),
                        P.poly([(0, -80), (50, 10), (-50, 10)], C["green_dk"]),
                        P.poly([(0, -40), (62, 64), (-62, 64)], C["green_dk"]),
                        P.path("M-20,-44 L0,-80 L20,-44Z", C["white"], 0)],
                       f"translate({x} {y}) scale({s})"))
    for _ in range(60):
        parts.append(P.circle(rnd.randint(0, 720), rnd.randint(0, 1280), rnd.choice((4, 6, 8)),
                              "#ffffff", 0, None, 0.9))
    parts += [g([P.circle(0, 0, 40, C["white"]), P.circle(0, -62, 30, C["white"]),
                 P.circle(-10, -66, 4, INK, 0), P.circle(10, -66, 4, INK, 0),
                 P.poly([(0, -58), (22, -54), (0, -50)], C["orange"], 3),
                 P.rect(-30, -38, 60, 12, 6, C["red"], 5)], "translate(420 1160)")]
    return doc(BW, BH, parts, defs)


def bg_arena():
    P = Pen(8)
    rnd = random.Random(5)
    defs = lin_grad("sky", [(0, "#2a1740"), (1, "#6b2f5c")])
    parts = [full_rect("url(#sky)")]
    for x in (80, 360, 640):
        parts.append(P.poly([(x - 20, 0), (x + 20, 0), (x + 170, 1000), (x - 170, 1000)],
                            "#fff1a8", 0, None, 0.14))
    for row, y in enumerate((640, 700, 760)):
        for i in range(12):
            cx = i * 64 + (row % 2) * 32 - 10
            parts += [P.circle(cx, y, 24, "#40284f", 0), P.rect(cx - 28, y + 16, 56, 60, 20,
                                                                 "#40284f", 0)]
    parts += [P.rect(-10, 820, 740, 40, 0, "#20142e", 0)]
    parts += [P.path("M-20,980 L740,980 L740,1300 L-20,1300Z", "#34589c"),
              P.path("M40,980 L680,980 L740,1120 L-20,1120Z", "#4a95e6"),
              P.rect(-10, 1120, 740, 170, 0, C["red_dk"])]
    for x in (40, 680):
        parts.append(P.rect(x - 16, 760, 32, 240, 8, C["gold"]))
    for y, col in ((800, C["red"]), (850, C["white"]), (900, C["blue"])):
        parts.append(P.line(40, y, 680, y, 12, col))
    for _ in range(50):
        x, y = rnd.randint(0, 720), rnd.randint(20, 640)
        parts.append(g(P.rect(-6, -3, 12, 6, 1, rnd.choice((C["gold"], C["pink"], C["sky"])),
                              0), f"translate({x} {y}) rotate({rnd.randint(0, 180)})"))
    parts.append(P.star(360, 200, 90, 40, C["gold"], sw=10))
    return doc(BW, BH, parts, defs)


# --------------------------------------------------------------------------
# Manifest: file, what it is for, how it is drawn.

def manifest():
    m = [
        ("Hero", [
            ("chara_idle.svg",
             "the hero standing in his guard, the home body (`Body`) between hits",
             lambda: hero("idle")),
            ("chara_groggy.svg", "the hero knocked out (groggy): sitting, dizzy, stars overhead",
             lambda: hero("groggy")),
            ("chara_healing.svg", "the hero's healing pose: eating a steaming gupbap, glowing",
             lambda: hero("healing")),
            ("chara_idle_flash.svg", "white silhouette of the standing pose, the hit flash overlay",
             lambda: hero("idle", True)),
            ("father_helmet.svg", "his father's champion helmet (story and title)", father_helmet),
        ]),
        ("Buttons and panels", [
            ("btn_normal.svg", "main button (yellow), normal", lambda: button(C["yellow"],
                                                                            C["yellow_dk"])),
            ("btn_pressed.svg", "main button (yellow), pressed",
             lambda: button(C["yellow_dk"], C["orange_dk"], True)),
            ("btn_blue_normal.svg", "secondary button (blue), normal",
             lambda: button(C["sky"], C["blue"])),
            ("btn_blue_pressed.svg", "secondary button (blue), pressed",
             lambda: button(C["blue"], C["blue_dk"], True)),
            ("btn_green_normal.svg", "confirm / claim button (green), normal",
             lambda: button(C["green"], C["green_dk"])),
            ("btn_green_pressed.svg", "confirm / claim button (green), pressed",
             lambda: button(C["green_dk"], "#2d6b3b", True)),
            ("btn_disabled.svg", "grey button, the cover of an unaffordable or locked action",
             lambda: button(C["grey"], C["grey_dk"])),
            ("btn_round_normal.svg", "round icon button, normal",
             lambda: round_button(C["orange"], C["orange_dk"])),
            ("btn_round_pressed.svg", "round icon button, pressed",
             lambda: round_button(C["orange_dk"], "#a44f1c", True)),
            ("panel_window.svg", "pop-up window frame with a header band", panel_window),
            ("panel_card.svg", "list card (weapon, mission, uniform rows) with an icon slot",
             panel_card),
            ("panel_tab_on.svg", "tab, selected", lambda: panel_tab(True)),
            ("panel_tab_off.svg", "tab, not selected", lambda: panel_tab(False)),
            ("ui_reddot.svg", "red dot badge for something new", ui_reddot),
            ("icon_close.svg", "close button face", icon_close),
            ("icon_back.svg", "back button face", icon_back),
            ("icon_sound_on.svg", "sound on (`soundIcon`)", lambda: icon_sound(True)),
            ("icon_sound_off.svg", "sound muted", lambda: icon_sound(False)),
            ("ui_label_plate.svg", "dark plate under a text over busy art (timers, prompts)",
             label_plate),
        ]),
        ("Ranking window", [
            ("icon_ranking.svg", "trophy, the face of the home screen's ranking button",
             icon_ranking),
            ("ranking_card.svg", "one row of a ranking list (560x110): rank slot, name, score",
             ranking_card),
            ("rank_first.svg", "gold medal of the first rank",
             lambda: rank_medal(C["yellow"], C["gold_dk"])),
            ("rank_second.svg", "silver medal of the second rank",
             lambda: rank_medal("#eef1f6", C["steel"])),
            ("rank_third.svg", "bronze medal of the third rank",
             lambda: rank_medal("#f0b27a", C["brown"])),
            ("rank_other.svg", "round badge under the rank number from the fourth on",
             rank_other),
        ]),
        ("Upgrades, weapons and flags", [
            ("icon_upgrade.svg", "arrow out of a dumbbell, the home screen's upgrade button",
             icon_upgrade),
            ("icon_flag.svg", "a training flag, the home screen's flag button", icon_flag),
            ("flag_recov.svg", "raised recovery flag beside the hero (green, a cross)",
             lambda: flag(C["green"], C["green_dk"], "plus")),
            ("flag_hp.svg", "raised HP flag beside the hero (red, a heart)",
             lambda: flag(C["red"], C["red_dk"], "heart")),
            ("flag_atk.svg", "raised attack flag beside the hero (orange, a fist)",
             lambda: flag(C["orange"], C["orange_dk"], "fist")),
            ("flag_mattzip.svg", "raised toughness flag beside the hero (blue, a shield)",
             lambda: flag(C["blue"], C["blue_dk"], "shield")),
            ("ui_lock.svg", "padlock on a weapon row that is still locked", ui_lock),
        ]),
        ("Gauges", [
            ("gauge_frame.svg", "frame and dark track of every bar, 600x56; fills sit at (8, 8)",
             gauge_frame),
            ("gauge_hp_fill.svg", "HP bar fill (home, Defence, tower), 584x40",
             lambda: gauge_fill(C["red"], C["red_dk"])),
            ("gauge_toughness_fill.svg", "toughness-growth gauge fill, 584x40",
             lambda: gauge_fill(C["orange"], C["orange_dk"])),
            ("gauge_skill_fill.svg", "healing-skill gauge fill, 584x40",
             lambda: gauge_fill(C["green"], C["green_dk"])),
            ("gauge_boss_fill.svg", "tower boss HP and timer fill, 584x40",
             lambda: gauge_fill(C["purple"], C["purple_dk"])),
            ("gauge_ring_frame.svg", "knock-out countdown ring, track", lambda: gauge_ring(False)),
            ("gauge_ring_fill.svg", "knock-out countdown ring, fill", lambda: gauge_ring(True)),
        ]),
        ("Currencies and drops", [
            ("icon_gold.svg", "gold", lambda: coin(128)),
            ("icon_diamond.svg", "diamond", icon_diamond),
            ("icon_gupbap.svg", "gupbap (rice-soup bowl)", icon_gupbap),
            ("icon_ssalbap.svg", "ssalbap (bowl of rice)", lambda: rice_bowl(128)),
            ("icon_key.svg", "key (mini game entry)", icon_key),
            ("icon_ticket.svg", "ticket (PVP entry)", icon_ticket),
            ("drop_coin.svg", "coin dropped by a hit (`CoinOB`)", lambda: coin(72)),
            ("drop_rice.svg", "rice bowl dropped in the modes", lambda: rice_bowl(88)),
            ("lucky_box.svg", "lucky box dropped by a lucky hit (`LucBox`)", lucky_box),
        ]),
        ("Effects", [
            ("fx_hit.svg", "hit burst (child 1 of a thrown item)",
             lambda: burst(200, C["yellow"], C["white"], 10, False)),
            ("fx_hit_critical.svg", "critical hit burst",
             lambda: burst(240, C["red"], C["yellow"], 12, True)),
            ("fx_heal.svg", "healing sparkles", fx_heal),
            ("fx_stars.svg", "dizzy stars ring over a knocked-out head", fx_stars),
            ("fx_low_hp.svg", "red screen edge shown blinking at low HP (`HP_UNDER_IMG`)",
             fx_low_hp),
        ]),
        ("Backgrounds (720x1280)", [
            ("bg_home.svg", "home training hall, the free default background", bg_home),
            ("bg_shop_1.svg", "shop background 1: park", bg_park),
            ("bg_shop_2.svg", "shop background 2: beach at sunset", bg_beach),
            ("bg_shop_3.svg", "shop background 3: city at night", bg_night),
            ("bg_shop_4.svg", "shop background 4: snowy mountains", bg_snow),
            ("bg_shop_5.svg", "shop background 5: the champion's arena", bg_arena),
        ]),
        ("Uniforms and pets", [
            *[(f"uniform_{i}.svg",
               f"uniform {i} shirt icon" + (" (base uniform)" if i == 0 else ""),
               (lambda c: (lambda: uniform_icon(c)))(col))
              for i, col in enumerate(UNIFORM_COLOURS)],
            ("uniform_marker.svg", "equipped marker on a uniform or pet card", uniform_marker),
            ("pet_punch.svg", "pet 0 (Punch): the boxing glove", pet_punch),
            ("pet_boot.svg", "pet 1 (Boot): the winged boot", pet_boot),
            ("pet_hell.svg", "pet 2 (Hell): the horned helmet", pet_hell),
            ("pet_cape.svg", "pet 3 (Cape): the red cape", pet_cape),
            ("pet_something.svg", "pet 4 (Something): the little purple spirit", pet_something),
        ]),
        ("Modes", [
            ("minigame_box.svg", "mini game lunch box (left or right lane)",
             lambda: minigame_box("plain")),
            ("minigame_box_fever.svg", "mini game fever lunch box", lambda: minigame_box("fever")),
            ("minigame_box_empty.svg", "mini game empty lane slot", lambda: minigame_box("empty")),
            ("item_armball.svg", "the tower boss's thrown arm punch (\"ArmBall\")", item_armball),
            ("tower_shield.svg", "the tower shield that blocks the boss's attack", tower_shield),
        ]),
    ]
    m.append(("Online windows", art_online.manifest()))
    m.append(("Boosters (128x128)", art_boosters.manifest()))
    m.append(("Shop (128x128)", art_shop.manifest()))
    m.append(("Missions, the attendance board and the roulette", art_progression_a.manifest()))
    character_parts, progression_icons = art_progression_b.manifest()
    m.append(("Character parts (in the hero's 400x560 coordinates, each cut to its own box)",
              character_parts))
    m.append(("Skills and artifacts (128x128), the artifact draw, the character and artifact "
              "buttons", progression_icons))
    m.append(("Infinite Tower and Defence", art_tower.manifest()))
    m.append(("Endurance run", art_endurance.manifest()))
    m.append(("Story (panels 640x200, four to a page)",
              art_story.manifest(hero_head, helmet_parts)))
    m.append(("Mini game", art_minigame.manifest(hero_head)))
    items = []
    for idx, fam, stem, what, fn in art_items.ITEMS:
        items.append((f"{stem}.svg", f"weapon {idx}: {what}",
                      (lambda fn: (lambda: doc(160, 160, fit(fn(), 160, 160, 0.88))))(fn)))
    m.append(("Training items (160x160, pointing right; see items.csv)", items))
    return m


def fit(content, w, h, k):
    """Shrink a drawing about the centre of its canvas so outlines keep clear of the edge."""
    return g(content, f"translate({w * (1 - k) / 2:.1f} {h * (1 - k) / 2:.1f}) scale({k})")


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    m = manifest()
    names = set()
    lines = [
        "# Art",
        "",
        "Every picture of the game, drawn as flat SVG (one palette, thick rounded ink",
        "outlines) for a 720x1280 portrait screen. Generated by `tools/assets/make_art.py`;",
        "edit the script and run it again rather than editing the files by hand.",
        "The files use only paths, basic shapes, solid fills and strokes and a few",
        "gradients, which SDL2_image's SVG loader renders; `tools/assets/check_assets.py`",
        "renders each one through SDL2_image to prove it.",
        "",
        "`items.csv` maps each of the 100 weapon indexes (0-99) to its picture.",
        "",
        "Sizes (pixels at scale 1): hero poses 400x560, feet at y 520, centred, all three",
        "poses share the frame (the flash silhouette lies exactly over `chara_idle.svg`);",
        "training items 160x160; currency and pet icons 128x128; buttons 320x112; gauge",
        "frame 600x56 with its fills (584x40) placed at (8, 8); backgrounds 720x1280.",
        "",
    ]
    for section, entries in m:
        lines += [f"## {section}", "", "| File | Use |", "|---|---|"]
        for name, what, fn in entries:
            assert name not in names, name
            assert re.fullmatch(r"[a-z0-9_]+\.svg", name), name
            names.add(name)
            write(os.path.join(OUT, name), fn())
            lines.append(f"| `{name}` | {what} |")
        lines.append("")
    write(os.path.join(OUT, "README.md"), "\n".join(lines))
    csv = ["index,family,file"] + [f"{i},{fam},{stem}.svg"
                                   for i, fam, stem, _, _ in art_items.ITEMS]
    write(os.path.join(OUT, "items.csv"), "\n".join(csv) + "\n")
    # Files left over from an older run would be unlisted: remove them.
    for fn in os.listdir(OUT):
        if fn.endswith(".svg") and fn not in names:
            os.remove(os.path.join(OUT, fn))
    print(f"wrote {len(names)} pictures to {OUT}")


if __name__ == "__main__":
    main()
