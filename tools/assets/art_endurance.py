"""The endurance run: the home screen's door to it, the seven lamps down the left of
the run's ring (dark sockets, lit while a run goes on) and the ring the body stands
in during a run. In the house palette and ink.
"""

from svgkit import C, Pen, doc, rad_grad

P = Pen(6)


def icon_infinity():
    """An infinity loop over a red badge: the door to the endurance run (128x128)."""
    loop = ("M64,64 C52,44 24,44 24,64 C24,84 52,84 64,64 "
            "C76,44 104,44 104,64 C104,84 76,84 64,64Z")
    return doc(128, 128, [P.circle(64, 68, 56, C["red_dk"]), P.circle(64, 62, 56, C["red"]),
                          P.ellipse(42, 30, 16, 8, "#ffffff", 0, None, 0.45),
                          P.stroke_path(loop, 16, C["ink"]),
                          P.stroke_path(loop, 8, C["yellow"])])


def infi_socket():
    """The dark socket a run lamp sits in (64x64)."""
    return doc(64, 64, [P.circle(32, 32, 26, C["black"], 5),
                        P.circle(32, 32, 14, C["grey_dk"], 0)])


def infi_lamp():
    """A lit lamp, shown over its socket while a run goes on (64x64)."""
    glow = rad_grad("glow", [(0, C["white"]), (0.45, C["yellow"]), (1, C["orange"], 0)])
    return doc(64, 64, [P.circle(32, 32, 30, "url(#glow)", 0),
                        P.circle(32, 32, 16, C["yellow"], 4),
                        P.ellipse(27, 26, 6, 3, "#ffffff", 0, None, 0.7)], glow)


def infi_ring():
    """The glowing ring on the floor the body stands in during a run (520x160)."""
    glow = rad_grad("ring", [(0, C["yellow"], 0.55), (0.7, C["orange"], 0.35),
                             (1, C["red"], 0)])
    return doc(520, 160, [P.ellipse(260, 80, 250, 72, "url(#ring)", 0),
                          P.ellipse(260, 80, 200, 50, "none", 8, C["orange"]),
                          P.ellipse(260, 80, 200, 50, "none", 3, C["yellow"])], glow)


def manifest():
    return [
        ("icon_infinity.svg", "the home side column's door to the endurance run (\"InfiBtn\")",
         icon_infinity),
        ("infi_socket.svg", "a socket of the seven run lamps down the left of the run", infi_socket),
        ("infi_lamp.svg", "a run lamp, lit while a run goes on", infi_lamp),
        ("infi_ring.svg", "the ring the body stands in during a run (\"Blank\")", infi_ring),
    ]
