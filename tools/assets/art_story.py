"""The first-start story: twelve comic panels, one per narration line, and the
story screen's backdrop, speech box and loading cover.

Panels are 640x200 strips, four to a page, each framed in the house ink. The
hero and his father are drawn with the shapes of the hero poses (the head comes
from make_art, so the boy of the story is the boy of the game), the father
always in his red champion helmet.
"""

import math

from svgkit import C, INK, Pen, doc, g, lin_grad, rad_grad

PW, PH = 640, 200
P = Pen(7)


def frame(parts, fill, defs=""):
    """A panel: its background, the drawing, and the rounded ink frame on top."""
    return doc(PW, PH, [P.rect(8, 8, PW - 16, PH - 16, 22, fill, 0)] + parts +
               [P.rect(8, 8, PW - 16, PH - 16, 22, "none", 12)], defs)


def ground(y, col, dk=None):
    return [P.path(f"M14,{y} L626,{y} L626,186 Q626,192 614,192 L26,192 Q14,192 14,186Z",
                   col, 0),
            P.line(14, y, 626, y, 6, dk or INK)]


def kid(head, x, y, s, face="idle", arms="down", shirt=C["white"]):
    """The boy, feet at (x, y); about 190 px tall at scale 1."""
    Q = Pen(8)
    body = [Q.limb([(-14, -56), (-18, -4)], 20, C["skin"]),
            Q.limb([(14, -56), (18, -4)], 20, C["skin"]),
            Q.ellipse(-22, -2, 18, 9, C["red"]), Q.ellipse(22, -2, 18, 9, C["red"]),
            Q.path("M-32,-70 L32,-70 L36,-40 L4,-40 L0,-52 L-4,-40 L-36,-40Z", C["blue"]),
            Q.path("M-34,-118 Q0,-128 34,-118 L38,-66 Q0,-58 -38,-66Z", shirt)]
    if arms == "up":
        body += [Q.limb([(-30, -112), (-58, -150)], 18, C["skin"]),
                 Q.limb([(30, -112), (58, -150)], 18, C["skin"]),
                 Q.circle(-60, -156, 13, C["cream"]), Q.circle(60, -156, 13, C["cream"])]
    elif arms == "fists":
        body += [Q.limb([(-32, -110), (-50, -84), (-34, -70)], 18, C["skin"]),
                 Q.limb([(32, -110), (50, -84), (34, -70)], 18, C["skin"]),
                 Q.circle(-32, -68, 14, C["cream"]), Q.circle(32, -68, 14, C["cream"])]
    else:
        body += [Q.limb([(-32, -110), (-42, -76)], 18, C["skin"]),
                 Q.limb([(32, -110), (42, -76)], 18, C["skin"]),
                 Q.circle(-43, -70, 12, C["cream"]), Q.circle(43, -70, 12, C["cream"])]
    body += [g(head(face, Pen(16)), "translate(0 -160) scale(0.42)")]
    return g(body, f"translate({x} {y}) scale({s})")


def father(helmet, x, y, s, facing=1, wave=False):
    """The champion, feet at (x, y), about 250 px tall at scale 1, in his helmet."""
    Q = Pen(8)
    body = [Q.limb([(-18, -80), (-26, -6)], 26, C["navy"]),
            Q.limb([(18, -80), (26, -6)], 26, C["navy"]),
            Q.ellipse(-30, -4, 22, 10, C["black"]), Q.ellipse(30, -4, 22, 10, C["black"]),
            Q.path("M-46,-170 Q0,-184 46,-170 L50,-80 Q0,-70 -50,-80Z", C["red"]),
            Q.rect(-50, -96, 100, 16, 6, C["black"]),
            Q.rect(-12, -100, 24, 24, 6, C["gold"])]
    if wave:
        body += [Q.limb([(40, -160), (74, -196)], 22, C["skin"]),
                 Q.circle(78, -204, 15, C["cream"])]
    else:
        body += [Q.limb([(40, -160), (54, -104)], 22, C["skin"]),
                 Q.circle(56, -98, 15, C["cream"])]
    body += [Q.limb([(-40, -160), (-54, -104)], 22, C["skin"]),
             Q.circle(-56, -98, 15, C["cream"]),
             Q.circle(0, -206, 34, C["skin"]),
             Q.path("M-20,-192 Q-10,-200 0,-192 Q10,-200 20,-192 Q10,-184 0,-190 "
                    "Q-10,-184 -20,-192Z", C["black"], 4),
             g(helmet(Pen(14)), "translate(-46 -262) scale(0.42)")]
    return g(body, f"translate({x} {y}) scale({s * facing} {s})")


def sword(x, y, s, glow=True):
    """The legendary weapon, point down in the ground at (x, y); 170 px tall at scale 1."""
    Q = Pen(7)
    parts = []
    if glow:
        parts.append(Q.ellipse(0, -90, 70, 110, "url(#aura)", 0))
    parts += [Q.path("M-14,-130 L14,-130 L10,0 L0,18 L-10,0Z", C["steel"]),
              Q.line(0, -124, 0, 4, 4, "#e8edf5"),
              Q.rect(-44, -146, 88, 18, 8, C["gold"]),
              Q.rect(-9, -186, 18, 42, 6, C["purple_dk"]),
              Q.circle(0, -194, 12, C["red"]),
              Q.star(-54, -150, 10, 4, "#ffffff", sw=0), Q.star(50, -100, 8, 3, "#ffffff", sw=0)]
    return g(parts, f"translate({x} {y}) scale({s})")


def aura(colour):
    return rad_grad("aura", [(0, colour, 0.95), (0.6, colour, 0.4), (1, colour, 0)])


def bottle(x, y, s, glass, lid=C["gold"]):
    Q = Pen(6)
    return g([Q.rect(-7, -66, 14, 10, 3, lid),
              Q.path("M-6,-58 L6,-58 L6,-42 Q20,-34 20,-18 L20,0 L-20,0 L-20,-18 Q-20,-34 -6,-42Z",
                     glass),
              Q.shine(-10, -24, 3, 8, 0.45)], f"translate({x} {y}) scale({s})")


def clipped(x0, y0, x1, y1):
    """The part of a segment inside the frame's inner area (there is no SVG clipping)."""
    lo, hi = 0.0, 1.0
    dx, dy = x1 - x0, y1 - y0
    for p, q in ((-dx, x0 - 20), (dx, PW - 20 - x0), (-dy, y0 - 20), (dy, PH - 20 - y0)):
        if p == 0:
            if q < 0:
                return None
        elif p < 0:
            lo = max(lo, q / p)
        else:
            hi = min(hi, q / p)
    if lo >= hi:
        return None
    return x0 + lo * dx, y0 + lo * dy, x0 + hi * dx, y0 + hi * dy


def head_back(Q):
    """The boy's head seen from behind: hair, headband and its tails, ears, neck."""
    return [Q.path("M70,-20 Q118,-44 150,-24 Q128,-10 150,10 Q112,4 74,0Z", C["red"]),
            Q.rect(-30, 60, 60, 40, 10, C["skin"]),
            Q.circle(-86, 12, 18, C["skin"]), Q.circle(86, 12, 18, C["skin"]),
            Q.path("M-86,6 Q-96,-70 -40,-88 L-56,-116 L-14,-96 L0,-128 L20,-96 L58,-112 "
                   "L44,-82 Q94,-62 86,6 Q80,80 0,84 Q-80,80 -86,6Z", C["black"]),
            Q.path("M-88,-20 Q0,-44 88,-20 L88,2 Q0,-22 -88,2Z", C["red"])]


def waves(x, y, n, col=INK, w=6):
    """Sound arcs opening to the left from (x, y)."""
    return [P.stroke_path(f"M{x - 16 * i},{y - 14 - 12 * i} Q{x - 30 - 16 * i},{y} "
                          f"{x - 16 * i},{y + 14 + 12 * i}", w, col) for i in range(n)]


def rays(cx, cy, r0, r1, n, col, w=8, op=None, ry=1.0, clip=True):
    """Lines out from a centre; in a panel, cut at its frame."""
    out = []
    for i in range(n):
        a = math.radians(i * 360 / n + 7)
        seg = (cx + r0 * math.cos(a), cy + r0 * ry * math.sin(a), cx + r1 * math.cos(a),
               cy + r1 * ry * math.sin(a))
        if clip:
            seg = clipped(*seg)
        if seg:
            out.append(P.line(*seg, w, col, op))
    return out


def tear(x, y, s=1.0):
    return P.path(f"M{x},{y} Q{x + 7 * s},{y + 12 * s} {x},{y + 18 * s} "
                  f"Q{x - 7 * s},{y + 12 * s} {x},{y}Z", C["sky"], 4)


def speed_lines(cx, cy, col, n=22, op=0.5):
    return rays(cx, cy, 160, 420, n, col, 10, op, 0.7)


# --------------------------------------------------------------------------
# The twelve panels, in the order of the narration.


def p01_birth(head, helmet):
    """30XX, born in the land of toughness: a cradle under the morning sun."""
    parts = rays(530, 74, 50, 100, 12, C["yellow"], 10, 0.8) + [
        P.circle(530, 74, 38, C["yellow"]),
        P.path("M14,150 Q160,100 320,140 Q480,100 626,140 L626,186 L14,186Z", "#9ad77a", 0)]
    parts += ground(160, C["green"])
    parts += [P.rect(60, 80, 110, 80, 6, C["cream"]),
              P.path("M50,84 L115,36 L180,84Z", C["red"]),
              P.rect(98, 116, 30, 44, 4, C["brown"]),
              P.line(200, 160, 200, 44, 6), P.path("M200,44 L262,58 L200,74Z", C["red"]),
              P.star(222, 59, 8, 3, C["gold"], sw=0)]
    parts += [P.path("M300,150 Q360,186 420,150 L410,126 L310,126Z", C["wood"]),
              P.line(310, 126, 410, 126, 7),
              P.rect(318, 108, 84, 24, 12, C["sky"], 6),
              g(head("healing", Pen(18)), "translate(384 106) scale(0.3)")]
    parts += [P.star(300, 70, 10, 4, C["white"], sw=5), P.star(440, 92, 8, 3, C["white"], sw=5)]
    return frame(parts, "#ffe9a8")


def p02_ordinary(head, helmet):
    """An ordinary childhood: a sunny day in the park with a football."""
    parts = [P.circle(90, 60, 30, C["yellow"])]
    parts += [g([P.circle(0, 0, 26, "#ffffff", 6), P.circle(30, -10, 32, "#ffffff", 6),
                 P.circle(62, 2, 22, "#ffffff", 6), P.rect(-12, 0, 86, 22, 11, "#ffffff", 0)],
                f"translate({x} {y})") for x, y in ((210, 56), (470, 46))]
    parts += ground(162, C["green"], C["green_dk"])
    parts += [P.rect(560, 96, 16, 66, 5, C["brown"]), P.circle(568, 78, 36, C["green_dk"])]
    parts += [kid(head, 300, 170, 0.72, "idle", "up")]
    parts += [g([P.circle(0, 0, 22, C["white"]),
                 P.poly([(0, -8), (8, -2), (5, 7), (-5, 7), (-8, -2)], C["black"], 3)],
                "translate(420 120)"),
              P.stroke_path("M380,150 Q390,120 400,126", 5), P.line(440, 92, 458, 80, 5),
              P.line(446, 104, 468, 98, 5)]
    return frame(parts, "#bfe8ff")


def p03_rumour(head, helmet):
    """The rumour of a legendary weapon: a blade on a hill under a stormy sky."""
    parts = [P.path("M14,186 L14,150 Q200,70 330,150 L626,150 L626,186Z", C["purple_dk"], 0),
             P.path("M90,30 L120,30 L100,70 L124,70 L84,120 L96,80 L74,80Z", C["yellow"], 5),
             P.path("M520,24 L546,24 L530,58 L552,58 L516,102 L526,66 L506,66Z", C["yellow"],
                    5)]
    parts += [sword(220, 104, 0.5)]
    parts += [g(head("sad", Pen(18)), f"translate({x} 156) scale(0.34)")
              for x in (420, 500)]
    parts += [P.path("M448,52 Q448,30 478,30 L520,30 Q550,30 550,52 Q550,74 520,74 L494,74 "
                     "L478,92 L482,74 Q448,74 448,52Z", C["white"], 6),
              P.rect(492, 40, 8, 18, 3, C["red"], 0), P.circle(496, 64, 4, C["red"], 0)]
    return frame(parts, "#6b5aa8", aura("#fff3a0"))


def p04_father_leaves(head, helmet):
    """The champion sets out to take the weapon's blow, waving goodbye."""
    parts = [P.path("M14,130 L120,70 L200,110 L300,50 L400,110 L480,66 L626,130 L626,150 "
                    "L14,150Z", C["grey"], 6),
             P.path("M300,50 L330,68 L310,74 L290,62Z", "#ffffff", 0)]
    parts += ground(150, "#e8c98e", C["brown"])
    parts += [P.path("M280,150 L360,150 L600,192 L420,192Z", C["wood"], 0)]
    parts += [father(helmet, 430, 176, 0.62, 1, True)]
    parts += [kid(head, 130, 182, 0.62, "idle")]
    return frame(parts, "#ffd08a")


def p05_gone(head, helmet):
    """He never came back: the same road, empty, at dusk."""
    parts = [P.circle(480, 110, 46, C["orange"], 0),
             P.path("M14,130 L120,70 L200,110 L300,50 L400,110 L480,66 L626,130 L626,150 "
                    "L14,150Z", C["purple_dk"], 6)]
    parts += ground(150, "#a8744a", C["brown_dk"])
    parts += [P.path("M280,150 L360,150 L600,192 L420,192Z", C["brown"], 0)]
    parts += [g([P.ellipse(0, -10, 42, 12, INK, 0, None, 0.25),
                 P.path("M-30,-16 Q-34,-60 0,-66 Q34,-60 30,-16Z", C["white"], 7),
                 g(head_back(Pen(18)), "translate(0 -94) scale(0.34)")],
                "translate(150 186)")]
    parts += [P.star(90, 40, 6, 2.5, C["white"], sw=0), P.star(230, 30, 5, 2, C["white"], sw=0)]
    return frame(parts, "#d87c5a")


def p06_sorrow(head, helmet):
    """Drowning the sorrow: slumped over a table at night, bottles all around."""
    parts = [P.rect(420, 30, 130, 90, 10, C["navy"]), P.line(485, 30, 485, 120, 6),
             P.line(420, 75, 550, 75, 6), P.circle(512, 54, 14, C["cream"], 0)]
    parts += [P.rect(14, 150, 612, 42, 0, "#5a3f3a", 0), P.line(14, 150, 626, 150, 6)]
    parts += [P.rect(150, 120, 300, 22, 8, C["wood"]), P.rect(170, 140, 16, 46, 4, C["brown"]),
              P.rect(414, 140, 16, 46, 4, C["brown"])]
    parts += [g([P.path("M-40,0 Q-44,-44 0,-50 Q44,-44 40,0Z", C["white"], 7),
                 g(head("groggy", Pen(18)), "translate(14 -48) rotate(70) scale(0.34)")],
                "translate(250 122)")]
    parts += [bottle(340, 120, 0.9, C["green"]), bottle(380, 120, 0.8, "#c8762e", C["cream"]),
              g(bottle(0, 0, 0.8, C["green"]), "translate(480 178) rotate(90)")]
    parts += [P.circle(300, 60, 8, "#ffffff", 4), P.circle(316, 40, 6, "#ffffff", 4)]
    return frame(parts, "#3c3a66")


def p07_voice(head, helmet):
    """A voice from somewhere, like his father's."""
    parts = [P.rect(14, 160, 612, 32, 0, "#5a3f3a", 0), P.line(14, 160, 626, 160, 6)]
    parts += [g([P.path("M-32,0 Q-36,-44 0,-50 Q36,-44 32,0Z", C["white"], 7),
                 g(head("sad", Pen(18)), "translate(0 -76) scale(0.32)")], "translate(220 150)")]
    parts += [P.rect(90, 140, 260, 22, 8, C["wood"]), P.rect(110, 160, 16, 30, 4, C["brown"]),
              P.rect(314, 160, 16, 30, 4, C["brown"])]
    parts += [bottle(130, 140, 0.8, C["green"]), bottle(300, 140, 0.8, "#c8762e", C["cream"])]
    parts += waves(560, 90, 4, C["yellow"], 8)
    parts += [P.rect(276, 40, 10, 30, 4, C["red"], 4), P.circle(281, 82, 6, C["red"], 4)]
    return frame(parts, "#4a4680")


def p08_helmet(head, helmet):
    """Where the sound came from: his father's helmet on the shelf, shining."""
    parts = [P.rect(330, 130, 270, 18, 6, C["wood"]), P.line(360, 148, 360, 176, 6),
             P.line(570, 148, 570, 176, 6)]
    parts += rays(465, 80, 60, 120, 14, C["yellow"], 8, 0.7)
    parts += [P.ellipse(465, 84, 90, 60, "url(#aura)", 0),
              g(helmet(Pen(12)), "translate(410 34) scale(0.5)")]
    parts += [g([P.path("M-34,0 Q-38,-50 0,-56 Q38,-50 34,0Z", C["white"], 7),
                 g(head("sad", Pen(18)), "translate(0 -84) scale(0.36)")], "translate(150 192)")]
    parts += [P.star(240, 60, 10, 4, C["white"], sw=5), P.star(280, 110, 7, 3, C["white"], sw=4)]
    return frame(parts, "#4a4680", aura("#fff3a0"))


def p09_memories(head, helmet):
    """Forgotten memories: the champion training his little boy, in warm sepia."""
    parts = [P.circle(60, 170, 14, "#fff6de", 5), P.circle(96, 144, 20, "#fff6de", 5)]
    parts += [P.path("M130,100 Q130,24 230,24 L500,24 Q600,24 600,100 Q600,180 500,180 "
                     "L230,180 Q130,180 130,100Z", "#fff6de", 7)]
    parts += [P.line(170, 164, 560, 164, 5, C["brown"])]
    parts += [father(helmet, 290, 166, 0.52, 1, False)]
    parts += [kid(head, 420, 166, 0.56, "healing", "up")]
    parts += [P.star(360, 50, 10, 4, C["gold"], sw=5), P.star(530, 70, 8, 3, C["gold"], sw=5)]
    return frame(parts, "#e6b98a")


def p10_tears(head, helmet):
    """Overwhelmed: tears and clenched fists."""
    parts = [P.line(30 + 40 * i, 20, 10 + 40 * i, 180, 6, "#ffffff", 0.25) for i in range(16)]
    parts += [g(head("cry", Pen(14)), "translate(320 114) scale(0.72)")]
    parts += [tear(280, 118, 1.6), tear(362, 118, 1.6), tear(270, 150, 1.2), tear(372, 156, 1.2)]
    parts += [g([P.circle(0, 0, 30, C["cream"]), P.line(-16, -8, 16, -12, 5, C["skin_dk"]),
                 P.line(-16, 8, 16, 4, 5, C["skin_dk"])], f"translate({x} 160)")
              for x in (150, 490)]
    return frame(parts, "#5b86c8")


def p11_resolve(head, helmet):
    """Resolve: the boy puts on his father's helmet."""
    parts = speed_lines(320, 100, C["yellow"])
    parts += [g(head("fierce", Pen(14)), "translate(320 120) scale(0.7)"),
              g(helmet(Pen(10)), "translate(246 2) scale(0.68)")]
    parts += [P.star(170, 60, 14, 6, C["white"], sw=5), P.star(470, 150, 12, 5, C["white"], sw=5)]
    return frame(parts, C["orange"])


def p12_revenge(head, helmet):
    """Revenge: the boy in the helmet faces the legendary weapon."""
    parts = [P.circle(470, 90, 70, C["red"], 0)]
    parts += ground(160, C["black"], INK)
    parts += [sword(470, 150, 0.72)]
    parts += [g([kid(head, 0, 0, 1.0, "fierce", "fists", C["red"]),
                 g(helmet(Pen(12)), "translate(-36 -218) scale(0.33)")],
                "translate(170 176) scale(0.74)")]
    parts += [P.line(250, 40, 290, 60, 6, C["yellow"]), P.line(250, 80, 300, 82, 6, C["yellow"])]
    return frame(parts, "#ff8a5c", aura("#ffe07a"))


PANELS = [p01_birth, p02_ordinary, p03_rumour, p04_father_leaves, p05_gone, p06_sorrow,
          p07_voice, p08_helmet, p09_memories, p10_tears, p11_resolve, p12_revenge]

WHAT = [
    "born in the land of toughness: a cradle under the morning sun",
    "an ordinary childhood: a sunny day in the park",
    "the rumour of a legendary weapon on a stormy hill",
    "the champion sets out, waving goodbye",
    "the empty road at dusk: he never came back",
    "drowning the sorrow at night",
    "a voice from somewhere, like his father's",
    "his father's helmet shining on the shelf",
    "memories of training with his father",
    "tears and clenched fists",
    "the boy puts on the helmet",
    "the boy in the helmet faces the legendary weapon",
]


def speech_box():
    """The narration box laid over the foot of a panel, 600x120: cream in an ink outline."""
    Q = Pen(8)
    return doc(600, 120, [Q.rect(6, 10, 588, 104, 26, "#e8d6b4", 0),
                          Q.rect(6, 8, 588, 100, 26, C["white"]),
                          Q.rect(24, 18, 220, 10, 5, "#ffffff", 0, None, 0.6)])


def story_backdrop():
    """The story screen behind the pages: a dark comic page with faint halftone dots."""
    defs = lin_grad("night", [(0, "#2b2546"), (1, "#17142a")])
    parts = [f'<rect x="0" y="0" width="720" height="1280" fill="url(#night)"/>']
    for row in range(0, 1280, 64):
        for col in range(0, 720, 64):
            x = col + (32 if (row // 64) % 2 else 0)
            parts.append(f'<circle cx="{x}" cy="{row}" r="5" fill="#ffffff" opacity="0.05"/>')
    return doc(720, 1280, parts, defs)


def loading_cover(helmet):
    """The cover while the main scene gets ready: the helmet on the dark page."""
    defs = lin_grad("night", [(0, "#2b2546"), (1, "#17142a")])
    parts = [f'<rect x="0" y="0" width="720" height="1280" fill="url(#night)"/>']
    parts += rays(360, 600, 170, 300, 16, C["yellow"], 12, 0.3, clip=False)
    parts += [g(helmet(Pen(8)), "translate(228 480) scale(1.2)")]
    return doc(720, 1280, parts, defs)


def manifest(head, helmet):
    """(file, what it is for, drawing) for the story's pictures."""
    entries = [(f"story_cut_{i + 1}.svg", f"story panel {i + 1} (`HeroCut` {i}): {WHAT[i]}",
                (lambda fn: (lambda: fn(head, helmet)))(fn)) for i, fn in enumerate(PANELS)]
    entries += [
        ("story_speech.svg", "the narration box under a story panel (`HeroChatText`)",
         speech_box),
        ("story_backdrop.svg", "the story screen behind its pages (720x1280)", story_backdrop),
        ("story_loading.svg", "the cover while the main scene gets ready (`FakeLoading`)",
         lambda: loading_cover(helmet)),
    ]
    return entries
