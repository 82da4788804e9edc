"""The character's uniforms and pets, the skills and the artifacts: the parts a
uniform or a pet puts on the standing hero (drawn in the hero's own coordinates,
each cut to its own box), the skill and artifact icons (128x128), the artifact
draw's glow and all-collected plate, and the home menu's two buttons.
"""

import math

from svgkit import C, INK, Pen, doc, g, rad_grad

P = Pen(8)
S = Pen(6)

# Per uniform: shirt, the shirt's trim, shorts, shorts' seam, belt, headband. Uniform 0 is
# what the hero wears in his own pictures, so it has no parts of its own.
UNIFORMS = [
    (C["white"], C["white"], C["blue"], C["blue_dk"], C["black"], C["red"]),
    (C["red"], C["yellow"], C["red_dk"], C["black"], C["black"], C["yellow"]),
    (C["blue"], C["white"], C["navy"], C["black"], C["black"], C["white"]),
    (C["green"], C["yellow"], C["green_dk"], C["black"], C["brown_dk"], C["yellow"]),
    (C["purple"], C["pink"], C["purple_dk"], C["black"], C["black"], C["pink"]),
    (C["black"], C["red"], C["red_dk"], C["black"], C["red"], C["red"]),
    (C["gold"], C["red"], C["gold_dk"], C["brown_dk"], C["red"], C["red_dk"]),
]

# Boxes of the parts in the hero's 400x560 picture (x, y, width, height); the game places
# each part at its box's centre.
BAND = (130, 0, 140, 40)
SLEEVE = (0, 0, 64, 104)
SHORTS = (108, 362, 96, 90)
BELT = (118, 350, 164, 36)
HEADBAND = (106, 52, 264, 118)


# --------------------------------------------------------------------------
# Parts of the look


def band(shirt, trim):
    """One of the four bands the shirt is made of, stacked down the chest."""
    w, h = BAND[2], BAND[3]
    out = [P.rect(6, 0, w - 12, h, 0, shirt, 0)]
    if trim != shirt:
        out.append(P.rect(6, h - 11, w - 12, 7, 0, trim, 0))
    out += [P.line(6, 0, 6, h, 8), P.line(w - 6, 0, w - 6, h, 8)]
    return doc(w, h, out)


def _sleeve_shape(fill):
    w, h = SLEEVE[2], SLEEVE[3]
    return S.rect(5, 5, w - 10, h - 10, (w - 10) / 2, fill)


def sleeve(shirt, trim):
    """A sleeve drawn over an arm, the arm running up and down through it: the upper arms
    and the forearms, and squashed, the cuffs below the gloves."""
    w, h = SLEEVE[2], SLEEVE[3]
    out = [_sleeve_shape(shirt)]
    if trim != shirt:
        out += [S.line(14, 30, w - 14, 30, 5, trim), S.line(14, h - 30, w - 14, h - 30, 5, trim)]
    return doc(w, h, out)


def shorts(col, seam):
    """The left half of the shorts; the right half is the same, mirrored."""
    x0, y0 = SHORTS[0], SHORTS[1]
    d = f"M{130 - x0},{370 - y0} L{200 - x0},{370 - y0} L{200 - x0},{416 - y0} " \
        f"L{188 - x0},{446 - y0} L{116 - x0},{446 - y0}Z"
    return doc(SHORTS[2], SHORTS[3], [P.path(d, col), P.line(92, 14, 92, 44, 5, seam)])


def belt(col):
    return doc(BELT[2], BELT[3], [P.rect(6, 6, 152, 24, 10, col),
                                  P.rect(62, 2, 40, 32, 8, C["gold"]),
                                  P.circle(82, 18, 6, C["gold_dk"], 0)])


def headband(col):
    """The band round the head and its two tails, as the hero ties it."""
    shapes = [P.path("M78,-16 Q124,-40 156,-20 Q134,-6 156,14 Q118,8 80,4Z", col),
              P.path("M-86,-14 Q0,-86 86,-14 L86,6 Q0,-62 -86,6Z", col)]
    return doc(HEADBAND[2], HEADBAND[3], g(shapes, "translate(94 96)"))


def pet_punch_sleeve():
    """The boxing glove's red tape wound round the arms."""
    w, h = SLEEVE[2], SLEEVE[3]
    tape = [S.line(12, y, w - 12, y + 8, 5, C["white"]) for y in (26, 48, 70)]
    return doc(w, h, [_sleeve_shape(C["red"])] + tape)


def pet_something_sleeve():
    """The little spirit's purple glow round the arms."""
    w, h = SLEEVE[2], SLEEVE[3]
    return doc(w, h, [_sleeve_shape(C["purple"]), S.star(w / 2, h / 2, 14, 6, C["yellow"], sw=3)])


def pet_boot_shorts():
    """Running shorts with the winged boot's wing on the side."""
    x0, y0 = SHORTS[0], SHORTS[1]
    d = f"M{130 - x0},{370 - y0} L{200 - x0},{370 - y0} L{200 - x0},{416 - y0} " \
        f"L{188 - x0},{446 - y0} L{116 - x0},{446 - y0}Z"
    wing = "M20,30 Q6,22 10,10 Q22,16 28,24 Q24,12 32,6 Q40,18 36,34Z"
    return doc(SHORTS[2], SHORTS[3], [P.path(d, C["navy"]), S.path(wing, C["white"], 4),
                                      P.line(92, 14, 92, 44, 5, C["blue"])])


def pet_hell_band():
    """The horned helmet's armour, plate by plate down the chest."""
    w, h = BAND[2], BAND[3]
    return doc(w, h, [P.rect(6, 0, w - 12, h, 0, C["grey"], 0),
                      P.rect(6, h - 9, w - 12, 5, 0, C["grey_dk"], 0),
                      P.circle(24, h / 2 - 2, 4, C["gold"], 0),
                      P.circle(w - 24, h / 2 - 2, 4, C["gold"], 0),
                      P.line(6, 0, 6, h, 8), P.line(w - 6, 0, w - 6, h, 8)])


def pet_cape_band():
    """The red cape wrapped over the chest, its gold edge down each side."""
    w, h = BAND[2], BAND[3]
    return doc(w, h, [P.rect(6, 0, w - 12, h, 0, C["red"], 0),
                      P.rect(6, 0, 14, h, 0, C["gold"], 0),
                      P.rect(w - 20, 0, 14, h, 0, C["gold"], 0),
                      P.line(w / 2, 0, w / 2, h, 4, C["red_dk"]),
                      P.line(6, 0, 6, h, 8), P.line(w - 6, 0, w - 6, h, 8)])


# --------------------------------------------------------------------------
# Skill icons


def _badge(fill, rim):
    return [S.circle(64, 68, 56, rim), S.circle(64, 62, 56, fill),
            S.ellipse(44, 30, 16, 8, "#ffffff", 0, None, 0.45)]


def _arrow_up(x, y):
    return [S.poly([(x, y - 18), (x + 14, y), (x + 6, y), (x + 6, y + 16), (x - 6, y + 16),
                    (x - 6, y), (x - 14, y)], C["green"], 4)]


def skill_attack():
    fist = "M40,50 Q40,36 54,36 L84,36 Q96,36 96,50 L96,80 Q96,94 80,94 L54,94 Q40,94 40,80Z"
    return doc(128, 128, _badge(C["cream"], C["orange"]) + [
        S.path(fist, C["skin"]), S.line(52, 50, 52, 64, 4), S.line(66, 50, 66, 64, 4),
        S.line(80, 50, 80, 64, 4)] + _arrow_up(102, 34))


def skill_hp():
    heart = "M64,100 Q24,74 24,50 Q24,30 44,30 Q58,30 64,44 Q70,30 84,30 Q104,30 104,50 " \
            "Q104,74 64,100Z"
    return doc(128, 128, _badge(C["cream"], C["red_dk"]) + [S.path(heart, C["red"]),
                                                           S.shine(48, 46, 8, 5)] +
               _arrow_up(102, 34))


def skill_recovery():
    cross = "M52,28 L76,28 L76,52 L100,52 L100,76 L76,76 L76,100 L52,100 L52,76 L28,76 " \
            "L28,52 L52,52Z"
    return doc(128, 128, _badge(C["white"], C["green_dk"]) + [S.path(cross, C["green"])])


def _coin(x, y, r):
    return [S.circle(x, y + 4, r, C["gold_dk"]), S.circle(x, y, r, C["gold"]),
            S.star(x, y, r * 0.45, r * 0.2, C["yellow_dk"], sw=0)]


def skill_gold():
    return doc(128, 128, _badge(C["cream"], C["gold_dk"]) + _coin(56, 70, 26) + _coin(80, 50, 20))


def skill_offline():
    moon = "M70,24 A36,36 0 1 0 100,80 A30,30 0 1 1 70,24Z"
    return doc(128, 128, _badge(C["navy"], C["blue_dk"]) + [S.path(moon, C["yellow"])] +
               _coin(86, 88, 14))


def _bowl(fill, top):
    return [S.path("M24,62 L104,62 Q100,102 64,104 Q28,102 24,62Z", fill),
            S.ellipse(64, 62, 42, 10, top)]


def skill_gupbap():
    steam = [S.stroke_path(f"M{x},48 Q{x - 6},38 {x},30 Q{x + 6},22 {x},14", 5, C["white"])
             for x in (48, 64, 80)]
    return doc(128, 128, _badge(C["cream"], C["brown_dk"]) + steam +
               _bowl(C["black"], "#e0653a"))


def skill_ssalbap():
    grains = [S.ellipse(48 + 10 * i, 52 - 4 * (i % 2), 5, 3, C["rice"], 2) for i in range(4)]
    return doc(128, 128, _badge(C["cream"], C["sky"]) +
               [S.path("M30,62 Q64,28 98,62Z", C["rice"], 5)] + grains +
               _bowl(C["blue"], C["rice"]))


# --------------------------------------------------------------------------
# Artifact icons


def art_shoe():
    sole = S.path("M14,92 L114,92 Q116,104 104,106 L22,106 Q12,104 14,92Z", C["white"])
    body = S.path("M18,92 Q14,60 34,52 L56,44 Q66,62 84,64 L108,74 Q118,80 114,92Z", C["red"])
    laces = [S.line(46 + 8 * i, 56 + 4 * i, 56 + 8 * i, 50 + 4 * i, 4, C["white"])
             for i in range(3)]
    return doc(128, 128, [body, sole] + laces + [S.line(30, 78, 100, 84, 4, C["white"])])


def art_headgear():
    return doc(128, 128, [
        S.path("M22,84 Q18,20 64,18 Q110,20 106,84 L90,98 L90,64 L38,64 L38,98Z", C["blue"]),
        S.rect(38, 64, 52, 22, 8, C["skin"]),
        S.path("M30,40 Q64,24 98,40", "none", 5, C["white"]),
        S.shine(46, 32, 10, 5)])


def art_rope():
    rope = S.stroke_path("M30,40 Q20,110 64,110 Q108,110 98,40", 6, C["orange"])
    return doc(128, 128, [rope, S.rect(20, 14, 20, 36, 8, C["red"]),
                          S.rect(88, 14, 20, 36, 8, C["red"])])


def art_water_gun():
    return doc(128, 128, [
        S.path("M14,44 L92,44 Q104,44 104,56 L104,64 L14,64Z", C["sky"]),
        S.path("M60,62 L82,62 L74,104 L52,104Z", C["blue"]),
        S.circle(76, 34, 14, C["yellow"]), S.rect(104, 48, 12, 10, 3, C["blue_dk"]),
        S.circle(122, 53, 3, C["sky"], 0), S.circle(114, 40, 4, C["sky"], 0)])


def art_gupbap():
    steam = [S.stroke_path(f"M{x},50 Q{x - 6},38 {x},28 Q{x + 6},18 {x},8", 6, C["grey"])
             for x in (44, 64, 84)]
    return doc(128, 128, steam + [S.path("M10,56 L118,56 Q112,116 64,118 Q16,116 10,56Z",
                                          C["black"]),
                                   S.ellipse(64, 56, 54, 13, C["brown_dk"]),
                                   S.ellipse(64, 56, 44, 8, "#e0653a", 0),
                                   S.circle(50, 54, 4, C["green"], 0)])


def art_hourglass():
    return doc(128, 128, [
        S.rect(28, 12, 72, 12, 5, C["wood"]), S.rect(28, 104, 72, 12, 5, C["wood"]),
        S.path("M36,24 L92,24 Q92,52 66,64 Q92,76 92,104 L36,104 Q36,76 62,64 Q36,52 36,24Z",
               C["white"]),
        S.path("M46,36 L82,36 Q78,50 64,58 Q50,50 46,36Z", C["yellow"], 0),
        S.path("M64,80 L86,100 L42,100Z", C["yellow"], 0)])


def art_gift():
    return doc(128, 128, [
        S.rect(18, 48, 92, 64, 6, C["pink"]), S.rect(12, 36, 104, 20, 6, C["red"]),
        S.rect(56, 36, 16, 76, 0, C["yellow"]),
        S.path("M64,36 Q40,10 32,28 Q30,40 64,36Z", C["yellow"]),
        S.path("M64,36 Q88,10 96,28 Q98,40 64,36Z", C["yellow"])])


def art_money_gun():
    bills = [S.rect(84 + 10 * i, 18 + 10 * i, 28, 16, 3, C["green"]) for i in range(2)]
    return doc(128, 128, bills + [
        S.path("M10,48 L86,48 Q98,48 98,60 L98,70 L10,70Z", C["gold"]),
        S.path("M46,68 L70,68 L62,110 L38,110Z", C["gold_dk"]),
        S.circle(28, 59, 6, C["green"], 0)])


def art_bell():
    return doc(128, 128, [
        S.path("M26,94 Q30,40 64,32 Q98,40 102,94Z", C["gold"]),
        S.rect(18, 90, 92, 12, 6, C["gold_dk"]), S.circle(64, 110, 9, C["orange"]),
        S.circle(64, 26, 8, C["gold_dk"]), S.shine(48, 56, 6, 14)])


def art_sandbag():
    return doc(128, 128, [
        S.line(64, 6, 64, 20, 5), S.rect(34, 18, 60, 96, 24, C["brown"]),
        S.rect(34, 36, 60, 10, 0, C["brown_dk"], 0), S.rect(34, 86, 60, 10, 0, C["brown_dk"], 0),
        S.rect(34, 18, 60, 96, 24, "none")])


def art_pouch():
    return doc(128, 128, [
        S.path("M40,40 Q14,70 22,100 Q30,116 64,116 Q98,116 106,100 Q114,70 88,40Z",
               C["wood"]),
        S.path("M40,40 L48,22 L64,32 L80,22 L88,40Z", C["brown"]),
        S.rect(38, 36, 52, 10, 4, C["red"]), S.circle(64, 82, 14, C["gold"]),
        S.star(64, 82, 7, 3, C["yellow_dk"], sw=0)])


def art_safe():
    return doc(128, 128, [
        S.rect(16, 16, 96, 96, 10, C["steel"]), S.rect(28, 28, 72, 72, 6, C["grey"]),
        S.circle(64, 64, 20, C["grey_dk"]), S.line(64, 48, 64, 56, 5, C["white"]),
        S.line(64, 72, 64, 80, 5, C["white"]), S.line(48, 64, 56, 64, 5, C["white"]),
        S.line(72, 64, 80, 64, 5, C["white"]), S.rect(92, 52, 8, 24, 3, C["gold"])])


def art_towel():
    return doc(128, 128, [
        S.rect(20, 20, 88, 14, 6, C["wood"]),
        S.path("M26,30 L102,30 L102,106 Q64,114 26,106Z", C["sky"]),
        S.line(26, 84, 102, 84, 6, C["white"]), S.line(26, 94, 102, 94, 4, C["blue"])])


def art_sale():
    return doc(128, 128, [
        S.path("M18,40 L60,16 L112,16 L112,68 L70,112 Z", C["yellow"]),
        S.circle(94, 34, 8, C["white"]),
        S.line(44, 80, 76, 48, 7, C["red"]), S.circle(48, 54, 8, C["red"], 5),
        S.circle(74, 80, 8, C["red"], 5)])


def art_ttukbaegi():
    steam = [S.stroke_path(f"M{x},40 Q{x - 6},30 {x},22 Q{x + 6},14 {x},6", 5, C["white"])
             for x in (50, 78)]
    return doc(128, 128, steam + [
        S.path("M16,52 L112,52 Q110,110 64,112 Q18,110 16,52Z", C["brown_dk"]),
        S.ellipse(64, 52, 48, 12, C["red"]), S.rect(8, 56, 14, 10, 4, C["brown_dk"]),
        S.rect(106, 56, 14, 10, 4, C["brown_dk"])])


def art_rice_cooker():
    return doc(128, 128, [
        S.rect(16, 42, 96, 70, 20, C["white"]),
        S.path("M20,46 Q64,10 108,46Z", C["grey"]), S.rect(54, 20, 20, 10, 4, C["grey_dk"]),
        S.rect(40, 70, 48, 20, 8, C["sky"]), S.circle(52, 80, 4, C["red"], 0),
        S.circle(76, 80, 4, C["green"], 0)])


def art_clock():
    ticks = []
    for i in range(12):
        a = math.radians(i * 30)
        ticks.append(S.line(64 + 40 * math.sin(a), 70 - 40 * math.cos(a),
                            64 + 46 * math.sin(a), 70 - 46 * math.cos(a), 4))
    return doc(128, 128, [S.circle(30, 22, 14, C["red"]), S.circle(98, 22, 14, C["red"]),
                          S.circle(64, 70, 52, C["white"])] + ticks +
               [S.line(64, 70, 64, 38, 7), S.line(64, 70, 88, 80, 7),
                S.circle(64, 70, 5, INK, 0)])


ARTIFACTS = [
    ("running shoes (초당 터치)", art_shoe),
    ("headgear (맷집)", art_headgear),
    ("skipping rope (체력)", art_rope),
    ("water gun (그로기 시간)", art_water_gun),
    ("gupbap (국밥 버프 시간)", art_gupbap),
    ("hourglass (방어전 시간)", art_hourglass),
    ("gift box (선물 상자 확률)", art_gift),
    ("money gun (방치 재화)", art_money_gun),
    ("bell (무한의 탑 시간)", art_bell),
    ("sandbag (공격력)", art_sandbag),
    ("money pouch (골드)", art_pouch),
    ("safe (선물상자 보상)", art_safe),
    ("towel (방어전 대미지)", art_towel),
    ("sale tag (골드 업그레이드 비용)", art_sale),
    ("earthen pot (무한 버티기 국밥)", art_ttukbaegi),
    ("rice cooker (미니게임 쌀밥)", art_rice_cooker),
    ("clock (미니게임 시간)", art_clock),
]

SKILLS = [
    ("attack", skill_attack), ("maximum HP", skill_hp), ("recovery", skill_recovery),
    ("gold", skill_gold), ("offline earnings", skill_offline), ("gupbap", skill_gupbap),
    ("ssalbap", skill_ssalbap),
]


# --------------------------------------------------------------------------
# The draw and the menu


def gacha_glow():
    """Rays and a soft light behind the artifact a draw brings."""
    defs = rad_grad("artiglow", [(0, "#fff6a8", 0.95), (0.55, "#ffd44d", 0.55),
                                 (1, "#ffd44d", 0)])
    rays = []
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        rays.append(S.poly([(128, 128), (128 + 124 * math.cos(a0), 128 + 124 * math.sin(a0)),
                            (128 + 124 * math.cos(a1), 128 + 124 * math.sin(a1))],
                           C["yellow"], 0, None, 0.45))
    return doc(256, 256, rays + [S.circle(128, 128, 110, "url(#artiglow)", 0)], defs)


def gacha_complete():
    """The plate over a draw button once every artifact is complete."""
    return doc(320, 112, [S.rect(6, 6, 308, 100, 22, C["navy"]),
                          S.rect(16, 16, 288, 80, 16, "none", 4, C["gold"]),
                          S.star(40, 56, 14, 6, C["gold"], sw=3),
                          S.star(280, 56, 14, 6, C["gold"], sw=3)])


def icon_character():
    """The home menu's way to the character: his shirt with a star."""
    d = ("M36,22 L50,14 Q64,30 78,14 L92,22 L120,48 L104,68 L94,60 L94,114 L34,114 L34,60 "
         "L24,68 L8,48Z")
    return doc(128, 128, [S.path(d, C["red"]), S.stroke_path("M50,14 Q64,30 78,14", 7,
                                                               C["yellow"]),
                          S.star(64, 76, 20, 9, C["yellow"], sw=5)])


def icon_artifact():
    """The home menu's way to the artifacts: a treasure chest, open and shining."""
    return doc(128, 128, [
        S.path("M20,58 L108,58 L108,110 L20,110Z", C["wood"]),
        S.path("M20,58 L30,26 L98,26 L108,58Z", C["brown"]),
        S.rect(20, 56, 88, 12, 0, C["gold"]), S.rect(56, 60, 16, 22, 4, C["gold_dk"]),
        S.star(64, 14, 12, 5, C["yellow"], sw=3), S.star(100, 22, 8, 3, C["yellow"], sw=3)])


def manifest():
    parts = []
    for u, (shirt, trim, pants, seam, belt_col, band_col) in enumerate(UNIFORMS):
        if u == 0:
            continue
        parts += [
            (f"uniform{u}_band.svg", f"uniform {u}: a band of the shirt (character parts 0-3)",
             (lambda s, t: (lambda: band(s, t)))(shirt, trim)),
            (f"uniform{u}_sleeve.svg", f"uniform {u}: a sleeve over an arm (parts 4-9)",
             (lambda s, t: (lambda: sleeve(s, t)))(shirt, trim)),
            (f"uniform{u}_shorts.svg", f"uniform {u}: the left half of the shorts (parts 10-11)",
             (lambda p, s: (lambda: shorts(p, s)))(pants, seam)),
            (f"uniform{u}_belt.svg", f"uniform {u}: the belt (part 12)",
             (lambda b: (lambda: belt(b)))(belt_col)),
            (f"uniform{u}_headband.svg", f"uniform {u}: the headband (part 13)",
             (lambda h: (lambda: headband(h)))(band_col)),
        ]
    parts += [
        ("pet_punch_sleeve.svg", "pet 0 (Punch) worn: boxing tape on the arms", pet_punch_sleeve),
        ("pet_boot_shorts.svg", "pet 1 (Boot) worn: winged running shorts", pet_boot_shorts),
        ("pet_hell_band.svg", "pet 2 (Hell) worn: armour plates on the chest", pet_hell_band),
        ("pet_cape_band.svg", "pet 3 (Cape) worn: the cape over the chest", pet_cape_band),
        ("pet_something_sleeve.svg", "pet 4 (Something) worn: the spirit's glow on the arms",
         pet_something_sleeve),
    ]
    icons = [(f"skill_{i}.svg", f"skill {i} icon: {what}", fn)
             for i, (what, fn) in enumerate(SKILLS)]
    icons += [(f"artifact_{i}.svg", f"artifact {i} icon: {what}", fn)
              for i, (what, fn) in enumerate(ARTIFACTS)]
    icons += [
        ("gacha_glow.svg", "the light behind a drawn artifact in the result pop-up", gacha_glow),
        ("gacha_complete.svg", "plate over a draw button once every artifact is complete",
         gacha_complete),
        ("icon_character.svg", "the home menu's character button", icon_character),
        ("icon_artifact.svg", "the home menu's artifact button", icon_artifact),
    ]
    return parts, icons
