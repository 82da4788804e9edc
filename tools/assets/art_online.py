"""The online windows' pictures: the mailbox, PVP and online buttons' faces (128x128)."""

from svgkit import C, Pen, doc


def icon_mail():
    """A sealed envelope with a red heart seal: the mailbox."""
    P = Pen(6)
    return doc(128, 128, [
        P.rect(14, 30, 100, 72, 10, C["white"]),
        P.pline([(18, 36), (64, 72), (110, 36)], 6),
        P.pline([(18, 98), (52, 64)], 5),
        P.pline([(110, 98), (76, 64)], 5),
        P.circle(64, 72, 11, C["red"], 4),
        P.shine(30, 44, 8, 4, 0.45),
    ])


def icon_pvp():
    """Two gloves punching at each other: the PVP duel."""
    P = Pen(6)
    return doc(128, 128, [
        P.rect(8, 70, 30, 24, 6, C["red_dk"]),
        P.circle(50, 70, 24, C["red"]),
        P.rect(90, 34, 30, 24, 6, C["blue_dk"]),
        P.circle(78, 46, 24, C["blue"]),
        P.star(64, 60, 16, 7, C["yellow"], sw=4),
        P.shine(42, 60, 7, 4, 0.5),
        P.shine(70, 36, 7, 4, 0.5),
    ])


def icon_online():
    """A globe with a signal arc: the online services."""
    P = Pen(6)
    return doc(128, 128, [
        P.circle(60, 68, 40, C["sky"]),
        P.path("M36,46 Q50,40 56,52 Q52,66 38,64 Q30,56 36,46Z", C["green"], 4),
        P.path("M66,72 Q84,66 90,80 Q82,98 66,96 Q60,84 66,72Z", C["green"], 4),
        P.stroke_path("M20,68 L100,68", 4),
        P.stroke_path("M60,28 Q36,68 60,108", 4),
        P.stroke_path("M60,28 Q84,68 60,108", 4),
        P.stroke_path("M92,20 Q112,28 116,48", 7, C["orange"]),
        P.stroke_path("M90,34 Q100,38 102,48", 7, C["orange"]),
    ])


def input_field():
    """The white box a text is typed into (coupon codes), 560x90."""
    P = Pen(5)
    return doc(560, 90, [
        P.rect(5, 9, 550, 76, 20, "#e8d6b4", 5),
        P.rect(5, 5, 550, 76, 20, C["white"], 5),
        P.rect(24, 16, 512, 8, 4, "#e8d6b4", 0, None, 0.6),
    ])


def manifest():
    return [
        ("icon_mail.svg", "envelope, the face of the mailbox button (`PostBoxBtn`)", icon_mail),
        ("icon_pvp.svg", "two gloves, the face of the home menu's PVP button", icon_pvp),
        ("icon_online.svg", "globe, the face of the home menu's online button", icon_online),
        ("ui_input_field.svg", "text input box (560x90): the coupon code, the support panel",
         input_field),
    ]
