"""The Infinite Tower and Defence: the tower's hall and Defence's yard (720x1280),
the tower boss, the flash over a raised shield, the two doors of the home
screen's side column and the cover over Defence's door while it cools down.
"""

from svgkit import C, INK, Pen, doc, g, lin_grad

BW, BH = 720, 1280


def bg_tower():
    """A stone hall at the top of the tower: torches, a night window, a red carpet."""
    P = Pen(8)
    defs = lin_grad("hall", [(0, "#2b2447"), (1, "#4a3b63")])
    parts = [f'<rect x="0" y="0" width="{BW}" height="{BH}" fill="url(#hall)"/>']
    # Stone courses: staggered blocks, darker towards the floor.
    for row in range(14):
        y = 40 + row * 64
        shift = 48 if row % 2 else 0
        for i in range(-1, 8):
            parts.append(P.rect(i * 96 + shift, y, 92, 58, 8, "#3b3258", 3, "#231d38"))
    # The window at the back, a crescent moon in it.
    parts += [
        P.path("M250,420 L250,230 Q360,120 470,230 L470,420Z", C["navy"]),
        P.circle(402, 268, 34, C["cream"], 0), P.circle(420, 256, 30, C["navy"], 0),
        P.line(360, 160, 360, 420, 8), P.line(250, 320, 470, 320, 8),
    ]
    for x in (110, 610):
        parts += [
            P.rect(x - 12, 430, 24, 90, 6, C["brown_dk"]),
            P.path(f"M{x},350 Q{x + 34},400 {x},436 Q{x - 34},400 {x},350Z", C["orange"]),
            P.path(f"M{x},384 Q{x + 16},410 {x},430 Q{x - 16},410 {x},384Z", C["yellow"], 0),
        ]
    parts += [
        P.rect(-10, 960, 740, 330, 0, "#2a2240"),
        P.poly([(250, 960), (470, 960), (560, 1290), (160, 1290)], C["red_dk"]),
        P.poly([(270, 960), (450, 960), (530, 1290), (190, 1290)], C["red"], 0),
        P.line(0, 960, 720, 960, 10),
    ]
    return doc(BW, BH, parts, defs)


def bg_defence():
    """A training yard at dusk: a wooden fence, sandbags, the sun going down."""
    P = Pen(8)
    defs = lin_grad("dusk", [(0, "#f7b267"), (0.6, "#f4845f"), (1, "#c85a54")])
    parts = [f'<rect x="0" y="0" width="{BW}" height="{BH}" fill="url(#dusk)"/>',
             P.circle(360, 560, 150, C["yellow"], 0, None, 0.8)]
    parts += [P.path("M-20,720 Q180,600 380,700 Q560,620 740,690 L740,1300 L-20,1300Z",
                     "#8f5a6b", 0)]
    for i in range(9):
        x = 20 + i * 86
        parts.append(P.path(f"M{x},760 L{x + 20},736 L{x + 40},760 L{x + 40},900 L{x},900Z",
                            C["wood"], 6))
    parts += [P.rect(-10, 790, 740, 20, 4, C["brown"], 6), P.rect(-10, 850, 740, 20, 4,
                                                                  C["brown"], 6)]
    parts += [P.rect(-10, 900, 740, 390, 0, "#c99a62"),
              P.ellipse(360, 1010, 300, 46, "#b48551", 0)]
    for x, y in ((70, 1090), (140, 1090), (105, 1046), (600, 1090), (660, 1090)):
        parts += [P.ellipse(x, y, 40, 26, C["cream"], 6), P.line(x - 18, y, x + 18, y, 3)]
    return doc(BW, BH, parts, defs)


def boss_mugan():
    """The tower boss: a horned brute in a cape, both fists up, ready to throw."""
    P = Pen(8)
    parts = [
        P.path("M60,330 Q40,180 120,150 L240,150 Q320,180 300,330Z", C["purple_dk"]),
        P.rect(110, 170, 140, 150, 40, C["red_dk"]),
        P.path("M120,210 L240,210 L230,250 L130,250Z", C["gold"], 6),
        P.circle(180, 110, 70, "#8fcf7a"),
        P.path("M124,70 Q96,20 110,0 Q130,40 150,52Z", C["cream"]),
        P.path("M236,70 Q264,20 250,0 Q230,40 210,52Z", C["cream"]),
        P.line(140, 92, 168, 104, 9), P.line(220, 92, 192, 104, 9),
        P.circle(156, 116, 9, INK, 0), P.circle(204, 116, 9, INK, 0),
        P.path("M146,146 L214,146 Q206,170 180,170 Q154,170 146,146Z", C["white"], 5),
        P.poly([(158, 146), (164, 158), (170, 146)], C["cream"], 3),
        P.poly([(190, 146), (196, 158), (202, 146)], C["cream"], 3),
    ]
    for side in (-1, 1):
        x = 180 + side * 120
        parts += [P.limb([(180 + side * 60, 200), (x, 170), (x + side * 10, 110)], 34,
                         "#8fcf7a"),
                  P.circle(x + side * 10, 96, 34, "#8fcf7a"),
                  P.line(x + side * 10 - 14, 84, x + side * 10 - 14, 104, 4),
                  P.line(x + side * 10 + 2, 80, x + side * 10 + 2, 104, 4)]
    return doc(360, 340, parts)


def tower_shield_flash():
    """A white silhouette of the tower shield (200x220), the flash of a block."""
    P = Pen(8)
    return doc(200, 220, [P.path("M100,10 L186,40 Q186,150 100,210 Q14,150 14,40Z", "#ffffff",
                                 8, "#ffffff")])


def icon_tower():
    """The tower's door: a tall stone tower with a flag on top."""
    P = Pen(6)
    return doc(128, 128, [
        P.line(64, 6, 64, 30, 5), P.poly([(66, 8), (92, 14), (66, 22)], C["red"], 4),
        P.rect(36, 50, 56, 70, 6, C["steel"]),
        P.path("M30,36 L42,36 L42,44 L52,44 L52,36 L76,36 L76,44 L86,44 L86,36 L98,36 L98,54 "
               "L30,54Z", C["grey"]),
        P.path("M54,120 L54,96 Q64,84 74,96 L74,120Z", C["brown_dk"], 4),
        P.rect(46, 62, 12, 16, 4, C["navy"], 4), P.rect(70, 62, 12, 16, 4, C["navy"], 4),
    ])


def icon_defence():
    """Defence's door: a round shield with a fist bouncing off it."""
    P = Pen(6)
    return doc(128, 128, [
        P.circle(58, 66, 46, C["blue"]),
        P.circle(58, 66, 30, C["sky"], 5),
        P.star(58, 66, 16, 7, C["gold"], sw=4),
        P.rect(90, 14, 30, 26, 10, C["skin"], 5),
        P.line(96, 16, 96, 26, 3), P.line(104, 16, 104, 26, 3), P.line(112, 16, 112, 26, 3),
        P.line(86, 46, 96, 40, 5), P.line(104, 50, 108, 42, 5),
    ])


def defence_cover():
    """The cover over Defence's door while it cools down: a dark disc the size of the
    round button, under the cool-down clock."""
    P = Pen(6)
    return doc(120, 124, [P.circle(60, 64, 54, C["black"], 0, None, 0.72),
                          P.circle(60, 64, 46, "none", 4, "#ffffff", 0.35)])


def manifest():
    return [
        ("bg_tower.svg", "the Infinite Tower's hall behind the boss", bg_tower),
        ("bg_defence.svg", "Defence's training yard", bg_defence),
        ("boss_mugan.svg", "the tower boss who throws the arm punches", boss_mugan),
        ("tower_shield_flash.svg", "white silhouette of the tower shield, the block's flash",
         tower_shield_flash),
        ("icon_tower.svg", "the tower's door on the home screen's side column", icon_tower),
        ("icon_defence.svg", "Defence's door on the home screen's side column", icon_defence),
        ("defence_cover.svg", "cover over Defence's door while its cool-down runs",
         defence_cover),
    ]
