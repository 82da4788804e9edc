"""The shop's pictures: its home-menu button, the store's packages, diamond packs, gold
boxes, the ad-free badge and the desktop sandbox's stand-in ad. All 128x128 but the ad."""

from svgkit import C, INK, Pen, doc, g


def icon_shop():
    """A shopping bag with a star on it."""
    P = Pen(6)
    return doc(128, 128, [
        P.stroke_path("M44,46 L44,34 Q44,16 64,16 Q84,16 84,34 L84,46", 8),
        P.path("M22,44 L106,44 L112,114 L16,114Z", C["orange"]),
        P.path("M22,44 L106,44 L107,56 L21,56Z", C["orange_dk"], 0),
        P.star(64, 84, 20, 9, C["yellow"], sw=5),
        P.circle(44, 56, 5, INK, 0), P.circle(84, 56, 5, INK, 0),
    ])


def screen(P, x, y, w, h):
    """A small ad screen (the thing the no-ads package switches off)."""
    return [P.rect(x, y, w, h, 10, C["sky"]),
            P.poly([(x + w * 0.4, y + h * 0.3), (x + w * 0.4, y + h * 0.7), (x + w * 0.68, y + h * 0.5)],
                   C["white"], 4)]


def pkg_noads():
    P = Pen(6)
    return doc(128, 128, screen(P, 14, 30, 100, 70) + [
        P.circle(64, 65, 48, "none", 12, C["red"]),
        P.line(30, 99, 98, 31, 12, C["red"]),
    ])


def icon_noads():
    """The ad-free badge on an ad button: a green seal with the crossed-out screen."""
    P = Pen(6)
    return doc(128, 128, [
        P.star(64, 64, 60, 50, C["green"], 12, sw=6),
        *screen(P, 32, 42, 64, 44),
        P.line(34, 90, 94, 38, 9, C["red"]),
    ])


def pkg_auto():
    """A glove wrapped in a turning arrow: it punches by itself."""
    P = Pen(6)
    return doc(128, 128, [
        P.stroke_path("M22,64 A42,42 0 1 1 64,106", 12, INK),
        P.stroke_path("M22,64 A42,42 0 1 1 64,106", 6, C["teal"]),
        P.poly([(52, 96), (72, 106), (56, 120)], C["teal"], 4),
        P.rect(42, 44, 48, 44, 18, C["red"]),
        P.rect(34, 56, 18, 26, 8, C["red"]),
        P.rect(48, 82, 40, 14, 5, C["white"]),
        P.shine(60, 54, 10, 5),
    ])


def pkg_mattzip():
    """The toughness buff: a shield with three chevrons."""
    P = Pen(6)
    return doc(128, 128, [
        P.path("M64,12 L108,28 Q108,86 64,116 Q20,86 20,28Z", C["blue"]),
        P.path("M64,22 L98,34 Q98,80 64,104Z", C["blue_dk"], 0),
        *[P.pline([(44, 46 + 18 * i), (64, 34 + 18 * i), (84, 46 + 18 * i)], 8, C["yellow"])
          for i in range(3)],
    ])


def coin(P, x, y, r):
    return [P.circle(x, y + 4, r, C["gold_dk"]), P.circle(x, y, r, C["gold"]),
            P.circle(x, y, r * 0.62, "none", 4, C["gold_dk"])]


def pkg_gold():
    """The gold buff: three coins stacked."""
    P = Pen(6)
    return doc(128, 128, coin(P, 40, 82, 26) + coin(P, 88, 82, 26) + coin(P, 64, 42, 26))


def pkg_allin():
    """All four packages: a crown."""
    P = Pen(6)
    return doc(128, 128, [
        P.path("M16,44 L40,70 L64,28 L88,70 L112,44 L102,100 L26,100Z", C["gold"]),
        P.rect(24, 96, 80, 16, 6, C["gold_dk"]),
        P.circle(64, 28, 8, C["red"], 4), P.circle(16, 44, 7, C["blue"], 4),
        P.circle(112, 44, 7, C["green"], 4),
        P.circle(64, 78, 9, C["purple"], 4),
    ])


def pkg_combo():
    """A bundle of packages: a wrapped gift."""
    P = Pen(6)
    return doc(128, 128, [
        P.rect(20, 54, 88, 60, 8, C["purple"]),
        P.rect(14, 40, 100, 22, 8, "#b58be6"),
        P.rect(56, 40, 16, 74, 3, C["yellow"]),
        P.path("M64,40 Q36,6 30,28 Q30,42 64,40Z", C["yellow"], 5),
        P.path("M64,40 Q92,6 98,28 Q98,42 64,40Z", C["yellow"], 5),
    ])


def pkg_pets():
    """The pet set: a golden paw."""
    P = Pen(6)
    return doc(128, 128, [
        P.ellipse(64, 84, 30, 26, C["gold"]),
        P.ellipse(30, 56, 12, 15, C["gold"]), P.ellipse(52, 34, 12, 15, C["gold"]),
        P.ellipse(76, 34, 12, 15, C["gold"]), P.ellipse(98, 56, 12, 15, C["gold"]),
        P.shine(56, 76, 10, 6),
    ])


def gem(P, x, y, s):
    return [P.poly([(x - 30 * s, y - 10 * s), (x - 16 * s, y - 28 * s), (x + 16 * s, y - 28 * s),
                    (x + 30 * s, y - 10 * s), (x, y + 30 * s)], C["sky"]),
            P.poly([(x - 30 * s, y - 10 * s), (x + 30 * s, y - 10 * s), (x, y + 30 * s)],
                   C["blue"], 0),
            P.poly([(x - 30 * s, y - 10 * s), (x - 16 * s, y - 28 * s), (x + 16 * s, y - 28 * s),
                    (x + 30 * s, y - 10 * s), (x, y + 30 * s)], "none"),
            P.shine(x - 12 * s, y - 18 * s, 6 * s, 3 * s, 0.8)]


def dia_pack(count):
    """One, two or three diamonds: the bigger the pack, the bigger the pile."""
    P = Pen(6)
    spots = {1: [(64, 66, 1.5)],
             2: [(44, 72, 1.1), (84, 60, 1.1)],
             3: [(36, 80, 0.95), (92, 80, 0.95), (64, 46, 1.05)]}[count]
    parts = []
    for x, y, s in spots:
        parts += gem(P, x, y, s)
    return doc(128, 128, parts)


def gold_box(metal, metal_dk):
    """A treasure chest in the box's metal, gold coins showing at the lid."""
    P = Pen(6)
    return doc(128, 128, [
        P.ellipse(64, 116, 48, 7, INK, 0, None, 0.2),
        P.rect(16, 56, 96, 56, 8, C["brown"]),
        P.path("M16,58 L16,44 Q16,20 64,20 Q112,20 112,44 L112,58Z", C["brown_dk"]),
        P.rect(12, 52, 104, 12, 4, metal),
        P.rect(56, 52, 16, 60, 3, metal),
        P.rect(54, 60, 20, 22, 5, metal_dk),
        P.circle(64, 70, 4, INK, 0),
        P.shine(40, 32, 14, 5, 0.35),
    ])


def sandbox_ad():
    """The stand-in ad of the desktop sandbox: a billboard of the game itself."""
    P = Pen(8)
    rays = [P.poly([(180, 150), (180 + 130 * dx, 150 + 100 * dy), (180 + 130 * ex, 150 + 100 * ey)],
                   C["yellow"], 0, None, 0.5)
            for dx, dy, ex, ey in ((-1, -0.3, -1, 0.2), (1, -0.3, 1, 0.2), (-0.3, -1, 0.2, -1),
                                   (-0.9, 0.6, -0.5, 0.9), (0.9, 0.6, 0.5, 0.9))]
    return doc(360, 360, [
        P.rect(150, 280, 20, 70, 4, C["grey_dk"]), P.rect(190, 280, 20, 70, 4, C["grey_dk"]),
        P.rect(12, 12, 336, 276, 24, C["orange"]),
        P.rect(32, 32, 296, 236, 16, C["cream"], 5),
        g(rays),
        P.star(180, 150, 92, 40, C["yellow"], 5, sw=7),
        P.circle(180, 154, 30, C["red"], 6),
        P.shine(80, 60, 30, 8, 0.4),
    ])


def manifest():
    return [
        ("icon_shop.svg", "shopping bag, the face of the home screen's shop button", icon_shop),
        ("icon_noads.svg", "ad-free badge on the ad buttons of a player with the no-ads package",
         icon_noads),
        ("shop_pkg_auto.svg", "store package: auto attack (`auto`)", pkg_auto),
        ("shop_pkg_noads.svg", "store package: no ads (`nad`)", pkg_noads),
        ("shop_pkg_mattzip.svg", "store package: toughness x3 buff (`mattzipbuff`)", pkg_mattzip),
        ("shop_pkg_gold.svg", "store package: gold x3 buff (`goldbuff`)", pkg_gold),
        ("shop_pkg_allin.svg", "store package: all four (`allin`)", pkg_allin),
        ("shop_pkg_combo.svg", "store package: a bundle of two or three packages", pkg_combo),
        ("shop_pkg_pets.svg", "store product: the three golden pets (`goldset`)", pkg_pets),
        ("shop_dia_1.svg", "store diamonds: small pack", lambda: dia_pack(1)),
        ("shop_dia_2.svg", "store diamonds: middle pack", lambda: dia_pack(2)),
        ("shop_dia_3.svg", "store diamonds: big pack", lambda: dia_pack(3)),
        ("shop_goldbox_a.svg", "gold box A (shop item 5): bronze chest",
         lambda: gold_box("#d08a4a", "#9a5a2a")),
        ("shop_goldbox_b.svg", "gold box B (shop item 6): silver chest",
         lambda: gold_box(C["grey"], C["grey_dk"])),
        ("shop_goldbox_c.svg", "gold box C (shop item 7): gold chest",
         lambda: gold_box(C["gold"], C["gold_dk"])),
        ("sandbox_ad.svg", "the desktop sandbox's stand-in rewarded ad (360x360)", sandbox_ad),
    ]
