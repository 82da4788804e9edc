"""The boosters: the three buff badges (auto attack, gold x3, toughness x3), the
off cover laid over a paused buff, and the icons of the booster window and the
idle screen. Badges and icons are 128x128, in the house palette and ink.
"""

import math

from svgkit import C, INK, Pen, doc, g
import art_items

P = Pen(6)


def _badge(fill, rim):
    """The round backing every buff badge shares."""
    return [P.circle(64, 68, 56, rim), P.circle(64, 62, 56, fill),
            P.ellipse(42, 30, 16, 8, "#ffffff", 0, None, 0.45)]


def _three(cx, cy):
    """A small "x3" tag, drawn in strokes (the art has no text)."""
    three = (f"M{cx + 1},{cy - 8} Q{cx + 11},{cy - 10} {cx + 10},{cy - 4} "
             f"Q{cx + 9},{cy} {cx + 4},{cy} Q{cx + 11},{cy + 1} {cx + 10},{cy + 6} "
             f"Q{cx + 9},{cy + 11} {cx + 1},{cy + 8}")
    return [P.circle(cx, cy, 19, C["red"], 4),
            P.line(cx - 11, cy - 5, cx - 3, cy + 5, 4, "#ffffff"),
            P.line(cx - 3, cy - 5, cx - 11, cy + 5, 4, "#ffffff"),
            P.stroke_path(three, 4, "#ffffff")]


def buff_auto():
    """A fist flying with speed lines: the auto attack."""
    fist = g(art_items._fist(C["skin"], C["skin_dk"]), "translate(30 24) scale(0.5)")
    lines = [P.line(18, 50 + 14 * i, 34 - 4 * i, 50 + 14 * i, 6, "#ffffff") for i in range(3)]
    return doc(128, 128, _badge(C["sky"], C["blue"]) + lines + [fist])


def buff_gold():
    """Three gold coins in a stack: gold x3."""
    coins = []
    for i, (x, y) in enumerate([(46, 78), (82, 78), (64, 50)]):
        coins += [P.circle(x, y + 4, 20, C["gold_dk"], 5), P.circle(x, y, 20, C["gold"], 5),
                  P.star(x, y, 9, 4, C["yellow_dk"], sw=0)]
    return doc(128, 128, _badge(C["cream"], C["orange"]) + coins + _three(102, 28))


def buff_toughness():
    """A shield with three chevrons: toughness x3."""
    shield = "M64,22 L100,34 Q100,84 64,106 Q28,84 28,34Z"
    chevrons = [P.pline([(48, 80 - 16 * i), (64, 68 - 16 * i), (80, 80 - 16 * i)], 7, "#ffffff")
                for i in range(3)]
    return doc(128, 128, _badge(C["green"], C["green_dk"]) + [P.path(shield, C["red"])] + chevrons +
               _three(102, 28))


def buff_off():
    """The cover of a paused buff: a dark disc with the pause bars."""
    return doc(128, 128, [P.circle(64, 64, 58, C["black"], 0, None, 0.62),
                          P.rect(44, 38, 14, 52, 5, C["white"], 0),
                          P.rect(70, 38, 14, 52, 5, C["white"], 0)])


def icon_booster():
    """A lightning bolt: the home menu's way to the boosters."""
    bolt = "M74,10 L30,72 L58,72 L46,118 L98,50 L68,50 L84,10Z"
    return doc(128, 128, [P.path(bolt, C["yellow"]),
                          P.path("M72,18 L42,64 L52,64Z", "#ffffff", 0, None, 0.5)])


def icon_clock():
    """A clock face: a cool-down that still runs."""
    ticks = []
    for i in range(12):
        a = math.radians(i * 30)
        ticks.append(P.line(64 + 36 * math.sin(a), 64 - 36 * math.cos(a),
                            64 + 42 * math.sin(a), 64 - 42 * math.cos(a), 4))
    return doc(128, 128, [P.circle(64, 64, 52, C["white"])] + ticks +
               [P.line(64, 64, 64, 34, 7), P.line(64, 64, 86, 72, 7), P.circle(64, 64, 5, INK, 0)])


def icon_idle():
    """A sleeping moon with its z's: the idle screen."""
    moon = "M78,18 A46,46 0 1 0 110,90 A38,38 0 1 1 78,18Z"
    zs = [P.pline([(x, y), (x + s, y), (x, y + s), (x + s, y + s)], 5, C["white"])
          for x, y, s in [(84, 30, 16), (104, 14, 11)]]
    return doc(128, 128, [P.path(moon, C["yellow"])] + zs)


def icon_roulette():
    """A prize wheel on its pointer: the roulette's free spin."""
    parts = [P.circle(64, 66, 50, C["white"])]
    cols = [C["red"], C["yellow"], C["sky"], C["green"], C["orange"], C["purple"]]
    for i, col in enumerate(cols):
        a0, a1 = math.radians(i * 60 - 90), math.radians(i * 60 - 30)
        parts.append(P.path(f"M64,66 L{64 + 44 * math.cos(a0):.1f},{66 + 44 * math.sin(a0):.1f} "
                            f"A44,44 0 0 1 {64 + 44 * math.cos(a1):.1f},"
                            f"{66 + 44 * math.sin(a1):.1f}Z", col, 3))
    parts += [P.circle(64, 66, 10, C["gold"], 4), P.poly([(52, 6), (76, 6), (64, 26)], C["red"], 5)]
    return doc(128, 128, parts)


def manifest():
    return [
        ("buff_auto.svg", "auto-attack buff badge (home screen, booster window and offer)",
         buff_auto),
        ("buff_gold.svg", "gold x3 buff badge", buff_gold),
        ("buff_toughness.svg", "toughness x3 buff badge", buff_toughness),
        ("buff_off.svg", "cover over a buff that is off or paused (the buff's child 0)", buff_off),
        ("icon_booster.svg", "the home menu's booster button", icon_booster),
        ("icon_clock.svg", "a cool-down that runs (the roulette's, in the booster window)",
         icon_clock),
        ("icon_idle.svg", "the idle screen's picture", icon_idle),
        ("icon_roulette.svg", "the roulette's row in the booster window", icon_roulette),
    ]
