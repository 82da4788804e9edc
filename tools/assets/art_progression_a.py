"""The reward windows: the missions' and the attendance board's home buttons, the board's day
slot, its claimed stamp and the mark of the day, and the roulette's wheel, hub and pointer.
Icons are 128x128, in the house palette and ink.

The wheel's sectors come from SECTORS, the same angles as the game's sector table
(progression/RouletteInit.cpp): sector k lies clockwise from the top of the wheel between its
two angles, so it sits under the pointer while the wheel's rotation lies between them (the
wheel turns towards smaller angles, clockwise on screen).
"""

import math

from svgkit import C, INK, Pen, doc, f

P = Pen(6)

# (from, to) in degrees clockwise from the top, one per sector, in the game's order.
SECTORS = [(0.0, 36.5), (36.5, 72.5), (72.5, 109.5), (109.5, 144.5), (144.5, 180.0),
           (180.0, 216.5), (216.5, 252.5), (252.5, 287.5), (287.5, 322.5), (322.5, 360.0)]
# The prize's colour: gupbap, key, ssalbap, diamond, gold, then the same five again.
SECTOR_COLOURS = [C["orange"], C["yellow"], C["cream"], C["sky"], C["gold"]] * 2
WHEEL = 520
WHEEL_R = 246


def icon_mission():
    """A clipboard with ticked lines: the missions."""
    parts = [P.rect(22, 18, 84, 102, 12, C["wood"]), P.rect(32, 30, 64, 82, 6, C["white"]),
             P.rect(44, 10, 40, 20, 8, C["steel"])]
    for i in range(3):
        y = 50 + 20 * i
        parts += [P.pline([(40, y), (46, y + 6), (56, y - 6)], 5, C["green_dk"]),
                  P.line(62, y, 86, y, 5, C["grey_dk"])]
    return doc(128, 128, parts)


def icon_daily():
    """A calendar page with a stamped day: the attendance board."""
    parts = [P.rect(16, 24, 96, 92, 14, C["white"]), P.rect(16, 24, 96, 28, 14, C["red"]),
             P.rect(16, 38, 96, 14, 0, C["red"], 0),
             P.rect(36, 12, 10, 26, 5, C["steel"]), P.rect(82, 12, 10, 26, 5, C["steel"])]
    for row in range(2):
        for col in range(4):
            parts.append(P.rect(28 + 20 * col, 62 + 22 * row, 12, 12, 3, C["grey"], 0))
    parts += [P.circle(78, 88, 18, "none", 6, C["red"]),
              P.pline([(70, 88), (76, 94), (88, 80)], 5, C["red"])]
    return doc(128, 128, parts)


def mission_ad():
    """A screen with a play button: a rewarded ad watched."""
    return doc(128, 128, [
        P.rect(14, 24, 100, 72, 12, C["navy"]), P.rect(24, 34, 80, 52, 6, C["sky"]),
        P.poly([(56, 46), (80, 60), (56, 74)], C["white"], 5),
        P.rect(50, 98, 28, 10, 4, C["steel"]), P.rect(36, 106, 56, 10, 5, C["steel"]),
    ])


def daily_slot():
    """One day of the attendance board, 110x140."""
    return doc(110, 140, [P.rect(5, 9, 100, 126, 16, "#e8d6b4"),
                          P.rect(5, 5, 100, 126, 16, C["white"]),
                          P.rect(5, 5, 100, 30, 16, C["cream"], 0)])


def daily_stamp():
    """The red stamp over a claimed day, 110x140."""
    return doc(110, 140, [
        P.rect(5, 5, 100, 126, 16, INK, 0, None, 0.35),
        P.circle(55, 72, 38, "none", 7, C["red"]),
        P.pline([(36, 72), (50, 86), (76, 56)], 10, C["red"]),
    ])


def daily_today():
    """The glowing frame of the day the next claim pays, 110x140."""
    return doc(110, 140, [P.rect(4, 4, 102, 132, 18, "none", 8, C["orange"]),
                          P.rect(10, 10, 90, 120, 12, "none", 3, C["yellow"])])


def _sector(a0, a1, r, fill):
    """A slice of the wheel from a0 to a1 degrees clockwise from the top."""
    cx = cy = WHEEL / 2

    def at(a):
        t = math.radians(a)
        return f"{f(cx + r * math.sin(t))},{f(cy - r * math.cos(t))}"
    large = 1 if a1 - a0 > 180 else 0
    return P.path(f"M{f(cx)},{f(cy)} L{at(a0)} A{f(r)},{f(r)} 0 {large} 1 {at(a1)}Z", fill, 4)


def roulette_wheel():
    """The wheel, 520x520: a rim with bulbs around the ten sectors of the table."""
    c = WHEEL / 2
    parts = [P.circle(c, c + 6, c - 8, C["red_dk"], 8), P.circle(c, c, c - 8, C["red"], 8)]
    parts += [_sector(a0, a1, WHEEL_R - 8, col) for (a0, a1), col in zip(SECTORS, SECTOR_COLOURS)]
    for a0, _ in SECTORS:
        t = math.radians(a0)
        parts.append(P.circle(c + (WHEEL_R + 1) * math.sin(t), c - (WHEEL_R + 1) * math.cos(t), 6,
                              C["yellow"], 3))
    return doc(WHEEL, WHEEL, parts)


def roulette_hub():
    """The wheel's middle, 96x96."""
    return doc(96, 96, [P.circle(48, 48, 36, C["gold_dk"]), P.circle(48, 46, 30, C["gold"]),
                        P.star(48, 46, 16, 7, C["yellow_dk"], sw=0),
                        P.ellipse(38, 34, 8, 4, "#ffffff", 0, None, 0.6)])


def roulette_pointer():
    """The fixed pointer over the top of the wheel, 80x96, its tip at the bottom."""
    return doc(80, 96, [P.path("M40,90 L10,24 Q8,8 24,8 L56,8 Q72,8 70,24Z", C["red"]),
                        P.circle(40, 30, 10, C["white"], 4)])


def manifest():
    return [
        ("icon_mission.svg", "the home menu's mission button (`QuestBtn`)", icon_mission),
        ("icon_daily.svg", "the home menu's attendance board button (`DailyCheckBtn`)",
         icon_daily),
        ("mission_ad.svg", "the watched-ad missions' picture", mission_ad),
        ("daily_slot.svg", "one day of the attendance board, 110x140", daily_slot),
        ("daily_stamp.svg", "the stamp over a claimed day (a day slot's child 2)", daily_stamp),
        ("daily_today.svg", "the frame of the day the next claim pays", daily_today),
        ("roulette_wheel.svg", "the roulette's wheel, 520x520, sectors as the prize table",
         roulette_wheel),
        ("roulette_hub.svg", "the middle of the wheel, 96x96", roulette_hub),
        ("roulette_pointer.svg", "the pointer over the top of the wheel, 80x96",
         roulette_pointer),
    ]
