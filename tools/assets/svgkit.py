"""Small SVG drawing kit shared by the art generators.

Only what SDL2_image's SVG loader draws well is emitted: paths, basic shapes,
solid fills and strokes, and the odd linear or radial gradient. No text, no
filters, no CSS, no external references.
"""

INK = "#3a2634"  # the one outline colour of the whole game

# One palette for everything. Names say what the colour is, not where it is used.
C = {
    "ink": INK,
    "white": "#fffaf0",
    "cream": "#fff1cf",
    "skin": "#ffd3a8",
    "skin_dk": "#eeb07f",
    "blush": "#ff9c9c",
    "red": "#ea4f47",
    "red_dk": "#b8343a",
    "orange": "#f7973a",
    "orange_dk": "#d06a26",
    "yellow": "#ffd44d",
    "yellow_dk": "#e9a92a",
    "green": "#6cc46a",
    "green_dk": "#3f9150",
    "teal": "#3fc1b0",
    "sky": "#7cc8f2",
    "blue": "#4a95e6",
    "blue_dk": "#34589c",
    "navy": "#2b3566",
    "purple": "#9a6ad6",
    "purple_dk": "#6b47a8",
    "pink": "#ff95bd",
    "brown": "#b0713f",
    "brown_dk": "#7a4a2b",
    "wood": "#d9a066",
    "grey": "#bfc3cf",
    "grey_dk": "#7d8292",
    "steel": "#9aa6b8",
    "black": "#40384a",
    "gold": "#ffc83a",
    "gold_dk": "#d9901f",
    "rice": "#fbfbf4",
}


def f(v):
    """Short, stable number text (same bytes on every run)."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def pts_text(pts):
    return " ".join(f"{f(x)},{f(y)}" for x, y in pts)


class Pen:
    """Emits SVG elements with the house outline: thick, round joins and caps."""

    def __init__(self, sw):
        self.sw = sw

    def _st(self, fill, sw, stroke, op):
        a = f' fill="{fill}"'
        w = self.sw if sw is None else sw
        if stroke and w > 0:
            a += (f' stroke="{stroke}" stroke-width="{f(w)}"'
                  ' stroke-linejoin="round" stroke-linecap="round"')
        if op is not None:
            a += f' opacity="{f(op)}"'
        return a

    def rect(self, x, y, w, h, r=0, fill=C["white"], sw=None, stroke=INK, op=None):
        rr = f' rx="{f(r)}"' if r else ""
        return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{rr}'
                f'{self._st(fill, sw, stroke, op)}/>')

    def circle(self, cx, cy, r, fill=C["white"], sw=None, stroke=INK, op=None):
        return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{self._st(fill, sw, stroke, op)}/>'

    def ellipse(self, cx, cy, rx, ry, fill=C["white"], sw=None, stroke=INK, op=None):
        return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"'
                f'{self._st(fill, sw, stroke, op)}/>')

    def path(self, d, fill=C["white"], sw=None, stroke=INK, op=None):
        return f'<path d="{d}"{self._st(fill, sw, stroke, op)}/>'

    def poly(self, pts, fill=C["white"], sw=None, stroke=INK, op=None):
        return f'<polygon points="{pts_text(pts)}"{self._st(fill, sw, stroke, op)}/>'

    def line(self, x1, y1, x2, y2, sw=None, stroke=INK, op=None):
        return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"'
                f'{self._st("none", sw, stroke, op)}/>')

    def pline(self, pts, sw=None, stroke=INK, op=None):
        return f'<polyline points="{pts_text(pts)}"{self._st("none", sw, stroke, op)}/>'

    def stroke_path(self, d, sw=None, stroke=INK, op=None):
        return self.path(d, "none", sw, stroke, op)

    def limb(self, pts, w, fill):
        """An outlined capsule along a polyline: ink underneath, colour on top."""
        return (self.pline(pts, w + 2 * self.sw, INK) + self.pline(pts, w, fill))

    def shine(self, cx, cy, rx, ry, op=0.5):
        return self.ellipse(cx, cy, rx, ry, "#ffffff", 0, None, op)

    def star(self, cx, cy, r_out, r_in, fill, n=5, rot=-90, sw=None):
        import math
        pts = []
        for i in range(2 * n):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180 / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.poly(pts, fill, sw)


def g(content, tf=None, op=None):
    body = "".join(content) if isinstance(content, (list, tuple)) else content
    attrs = ""
    if tf:
        attrs += f' transform="{tf}"'
    if op is not None:
        attrs += f' opacity="{f(op)}"'
    return f"<g{attrs}>{body}</g>"


def doc(w, h, body, defs=""):
    content = "".join(body) if isinstance(body, (list, tuple)) else body
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{content}</svg>\n')


def pc(v):
    """A fraction of the shape's box as a percentage."""
    return f(v * 100) + "%"


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"'
                + (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
                for o, c, a in [(t + (None,))[:3] for t in stops])
    # Percentages: the SVG loader reads bare numbers here as pixels.
    return (f'<linearGradient id="{gid}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" '
            f'y2="{pc(y2)}">{s}</linearGradient>')


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"'
                + (f' stop-opacity="{f(a)}"' if a is not None else "") + "/>"
                for o, c, a in [(t + (None,))[:3] for t in stops])
    return (f'<radialGradient id="{gid}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}">'
            f'{s}</radialGradient>')
