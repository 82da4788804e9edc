"""The rice-eating mini game: the dining hall behind it, the hero at the counter (ready and
eating), the counter the lunch boxes ride on, the glow under the box to eat, the tap pads of
the two halves, the plain flash the taps and the fever light up, and the home screen's door.
The lunch boxes themselves are drawn with the other mode pieces (minigame_box*.svg)."""

from svgkit import C, INK, Pen, doc, g, lin_grad

W, H = 720, 1280
HERO_W, HERO_H = 400, 560


def bg_minigame():
    """A rice restaurant: paper-lantern wall, a menu board with a rice bowl, the floor."""
    P = Pen(8)
    parts = [f'<rect x="0" y="0" width="{W}" height="{H}" fill="#f6d7a4"/>']
    for i in range(0, 8, 2):
        parts.append(P.rect(i * 90 + 45, 150, 45, 760, 0, "#efc98f", 0))
    parts += [
        # the eaves and the hanging curtain (noren) with its three flaps
        P.rect(-10, 0, 740, 140, 0, C["brown_dk"]),
        P.line(0, 128, 720, 128, 8, INK),
    ]
    for x in (150, 300, 450):
        parts += [P.path(f"M{x},136 L{x + 120},136 L{x + 120},300 Q{x + 60},318 {x},300Z",
                         C["navy"]),
                  P.circle(x + 60, 214, 30, C["white"], 5)]
    parts += [
        # lanterns on both sides
        P.line(70, 130, 70, 190, 5), P.line(650, 130, 650, 190, 5),
        P.ellipse(70, 250, 46, 62, C["red"]), P.ellipse(650, 250, 46, 62, C["red"]),
        P.rect(48, 182, 44, 14, 5, C["black"]), P.rect(628, 182, 44, 14, 5, C["black"]),
        P.rect(48, 306, 44, 14, 5, C["black"]), P.rect(628, 306, 44, 14, 5, C["black"]),
        P.shine(54, 232, 10, 18, 0.4), P.shine(634, 232, 10, 18, 0.4),
        # a steaming rice bowl painted on the middle flap
        P.path("M338,212 L382,212 Q380,236 360,238 Q340,236 338,212Z", C["white"], 4),
        P.path("M340,212 Q342,196 360,196 Q378,196 380,212Z", C["rice"], 4),
        # the back shelf with bowls and the kitchen's pass
        P.rect(-10, 560, 740, 26, 0, C["brown"]),
        P.line(0, 586, 720, 586, 6, C["brown_dk"]),
    ]
    for x in (60, 150, 240, 480, 570, 660):
        parts += [P.path(f"M{x - 34},556 L{x + 34},556 Q{x + 30},520 {x},518 "
                         f"Q{x - 30},520 {x - 34},556Z", C["white"], 5),
                  P.line(x - 26, 540, x + 26, 540, 4, C["blue"])]
    parts += [
        # the floor
        P.rect(-10, 1000, 740, 290, 0, C["wood"]),
        P.line(0, 1000, 720, 1000, 10),
    ]
    for x in (-120, 0, 120, 240, 360, 480, 600, 720, 840):
        parts.append(P.line(360 + (x - 360) * 0.5, 1004, x, 1280, 5, C["brown"]))
    return doc(W, H, parts)


def _chopsticks(P, x, y, angle):
    return g([P.line(0, 0, 0, -96, 10), P.line(0, 0, 0, -96, 5, C["wood"]),
              P.line(12, 0, 12, -96, 10), P.line(12, 0, 12, -96, 5, C["wood"])],
             f"translate({x} {y}) rotate({angle})")


def _rice_bowl(P, cx, cy, s, full=True):
    parts = []
    if full:
        parts.append(P.path(f"M{cx - 46 * s},{cy} Q{cx - 44 * s},{cy - 40 * s} {cx},{cy - 42 * s} "
                            f"Q{cx + 44 * s},{cy - 40 * s} {cx + 46 * s},{cy}Z", C["rice"], 6 * s))
    parts += [P.path(f"M{cx - 56 * s},{cy} L{cx + 56 * s},{cy} Q{cx + 52 * s},{cy + 50 * s} "
                     f"{cx},{cy + 52 * s} Q{cx - 52 * s},{cy + 50 * s} {cx - 56 * s},{cy}Z",
                     C["white"], 7 * s),
              P.line(cx - 44 * s, cy + 18 * s, cx + 44 * s, cy + 18 * s, 6 * s, C["blue"])]
    return parts


def _torso(P):
    """The hero's gym shirt from the chest up to the counter's edge (the counter hides the
    rest)."""
    return [
        P.path("M116,330 Q120,290 160,282 L240,282 Q280,290 284,330 L300,560 L100,560Z",
               C["white"]),
        P.path("M170,282 Q200,316 230,282Z", C["skin"], 5),
        P.line(200, 330, 200, 560, 5, C["grey"]),
    ]


def minigame_hero(head, eating):
    """The hero behind the counter: chopsticks up and ready, or stuffing his cheeks."""
    P = Pen(8)
    body = _torso(P)
    if eating:
        body += [P.limb([(140, 320), (112, 400), (176, 392)], 40, C["skin"]),
                 P.limb([(260, 320), (288, 400), (224, 392)], 40, C["skin"])]
        body += [g(head("healing", P), "translate(200 190)")]
        # full cheeks and grains flying
        body += [P.ellipse(136, 226, 26, 22, C["skin"], 6), P.ellipse(264, 226, 26, 22, C["skin"], 6)]
        body += [P.ellipse(x, y, 6, 4, C["rice"], 3) for x, y in
                 ((110, 150), (300, 140), (86, 204), (318, 200), (200, 84))]
        body += _rice_bowl(P, 200, 330, 1.0, False)
        body += [_chopsticks(P, 236, 330, -30)]
    else:
        body += [P.limb([(140, 320), (100, 420), (146, 500)], 40, C["skin"]),
                 P.limb([(260, 320), (300, 420), (256, 476)], 40, C["skin"])]
        body += [g(head("fierce", P), "translate(200 186)")]
        # the bowl rests on the left hand; the right hand grips the chopsticks
        body += [P.circle(146, 504, 24, C["cream"])]
        body += _rice_bowl(P, 146, 454, 0.8)
        body += [_chopsticks(P, 250, 486, 18), P.circle(256, 476, 22, C["cream"])]
    return doc(HERO_W, HERO_H, body)


def minigame_counter():
    """The wooden counter in front of the hero, the whole width of the screen."""
    P = Pen(8)
    defs = lin_grad("wood", [(0, "#e2ac70"), (1, "#c98d52")])
    return doc(W, 240, [
        P.rect(-10, 20, 740, 60, 0, "url(#wood)"),
        P.rect(-10, 80, 740, 160, 0, C["brown"]),
        P.line(0, 80, 720, 80, 6, C["brown_dk"]),
        P.rect(-10, 12, 740, 18, 0, C["brown_dk"], 6),
    ] + [P.line(x, 100, x, 240, 5, C["brown_dk"]) for x in range(60, 720, 120)], defs)


def minigame_spot():
    """The warm glow on the counter under the box the hero eats next."""
    P = Pen(0)
    return doc(240, 100, [P.ellipse(120, 50, 116, 46, C["yellow"], 0, None, 0.35),
                          P.ellipse(120, 50, 84, 30, "#ffffff", 0, None, 0.45)])


def minigame_pad(side):
    """The pad at the foot of a half of the screen: tap this side to eat the box there."""
    P = Pen(7)
    d = -1 if side == "left" else 1
    cx = 150
    # The arrow points outwards, to the side the half eats from.
    arrow = [(cx + 60 * d, 100), (cx - 10 * d, 40), (cx - 10 * d, 74), (cx - 70 * d, 74),
             (cx - 70 * d, 126), (cx - 10 * d, 126), (cx - 10 * d, 160)]
    return doc(300, 200, [
        P.rect(8, 8, 284, 184, 40, C["black"], 7, INK, 0.55),
        P.poly(arrow, C["yellow"]),
        P.shine(cx + 10 * d, 64, 18, 6, 0.5),
    ])


def minigame_flash():
    """A plain white sheet the size of half the screen, tinted by the flashes."""
    return doc(360, 1280, ['<rect x="0" y="0" width="360" height="1280" fill="#ffffff"/>'])


def icon_minigame():
    """A lunch box with chopsticks across it: the home screen's door to the mini game."""
    P = Pen(6)
    return doc(128, 128, [
        P.rect(14, 42, 100, 72, 14, C["red"]),
        P.rect(24, 52, 50, 52, 8, C["rice"], 5),
        P.rect(80, 52, 24, 24, 6, C["yellow"], 5),
        P.rect(80, 80, 24, 24, 6, "#d9674e", 5),
        P.circle(49, 78, 6, C["red"], 4),
        g([P.line(0, 0, 96, 0, 9), P.line(0, 0, 96, 0, 4, C["wood"]),
           P.line(0, 12, 96, 12, 9), P.line(0, 12, 96, 12, 4, C["wood"])],
          "translate(18 34) rotate(-14)"),
    ])


def manifest(head):
    """(file, what it is for, drawing) for the mini game's pictures."""
    return [
        ("bg_minigame.svg", "the mini game's dining hall (720x1280)", bg_minigame),
        ("minigame_hero.svg", "the hero at the counter, chopsticks ready (400x560)",
         lambda: minigame_hero(head, False)),
        ("minigame_hero_eat.svg", "the hero eating a box (`EattingMotion`, 400x560)",
         lambda: minigame_hero(head, True)),
        ("minigame_counter.svg", "the counter the lunch boxes ride on (720x240)",
         minigame_counter),
        ("minigame_spot.svg", "glow under the box to eat next (240x100)", minigame_spot),
        ("minigame_pad_left.svg", "tap pad of the left half (300x200)",
         lambda: minigame_pad("left")),
        ("minigame_pad_right.svg", "tap pad of the right half (300x200)",
         lambda: minigame_pad("right")),
        ("minigame_flash.svg", "white sheet of half the screen for the tap and fever flashes "
         "(360x1280)", minigame_flash),
        ("icon_minigame.svg", "the home screen's mini game button (128x128)", icon_minigame),
    ]
