"""The game's reading of its two data tables, step for step, for the table tools.

`read_rows` splits a table the way the game's CSV reader does; `defence_damage` and
`tower_floors` then turn the cells into the amount texts the Defence and the tower use,
with the same conversions (int32 / float32 cells, 7-digit float text, display cut).
"""

import math
import re
import struct

LINE_SPLIT = re.compile(r"\r\n|\n\r|\n|\r")
FIELD_SPLIT = re.compile(r',(?=(?:[^"]*"[^"]*")*(?![^"]*"))')
INT_TEXT = re.compile(r"^\s*[+-]?\d+\s*$")
FLOAT_TEXT = re.compile(r"^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$")
FLOAT_MAX = 3.4028234663852886e38


class TableError(Exception):
    pass


def to_float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def parse_cell(text):
    """A cell as the reader stores it: ('int', v), ('float', v) or ('text', s)."""
    cell = text.strip('"').replace("\\", "")
    if INT_TEXT.match(cell):
        v = int(cell)
        if -2 ** 31 <= v < 2 ** 31:
            return ("int", v)
    if FLOAT_TEXT.match(cell):
        v = float(cell)
        if math.isfinite(v) and abs(v) <= FLOAT_MAX:
            return ("float", to_float32(v))
    return ("text", cell)


def read_rows(raw):
    """Rows of a table (bytes or str) as a list of {column: (kind, value)}."""
    if isinstance(raw, bytes):
        raw = raw.decode("utf-8")
    lines = LINE_SPLIT.split(raw)
    if len(lines) <= 1:
        return [], []
    header = FIELD_SPLIT.split(lines[0])
    rows = []
    for line in lines[1:]:
        fields = FIELD_SPLIT.split(line)
        if not fields or fields[0] == "":
            continue
        rows.append({header[j]: parse_cell(fields[j]) for j in range(min(len(header), len(fields)))})
    return header, rows


def _round_sig(value, digits):
    if value == 0:
        return 0.0
    e = math.floor(math.log10(abs(value)))
    q = 10.0 ** (digits - 1 - e)
    return math.floor(abs(value) * q + 0.5) / q * (1 if value > 0 else -1)


def general_text(value):
    """General text of a double: 15 significant digits, exponent form from 1E+15."""
    v = _round_sig(value, 15)
    if abs(v) >= 1e15:
        mant, exp = ("%.14e" % v).split("e")
        mant = mant.rstrip("0").rstrip(".")
        return "%sE+%02d" % (mant, int(exp))
    if v == int(v):
        return "%d" % int(v)
    return ("%.15f" % v).rstrip("0").rstrip(".")


def cell_text(cell):
    """A cell written as text: int in decimal, float with 7 significant digits."""
    kind, v = cell
    if kind == "int":
        return str(v)
    if kind == "float":
        if v == 0:
            return "0"
        exp = math.floor(math.log10(abs(v)))
        mant = _round_sig(v, 7) / 10.0 ** exp
        if mant >= 10:
            mant /= 10
            exp += 1
        if exp >= 7:
            m = ("%.6f" % mant).rstrip("0").rstrip(".")
            return "%sE+%02d" % (m, exp)
        r = _round_sig(v, 7)
        return "%d" % r if r == int(r) else ("%.7f" % r).rstrip("0").rstrip(".")
    return v


def unit_cut(text):
    """Whole-number amount text cut to what its unit-letter display keeps ("f0")."""
    if text in ("", "0"):
        return 0
    if "+" not in text:
        text = general_text(float(text))
    if "+" in text:
        mant_text, exp_text = text.split("E+")
        m = float(mant_text)
        x = int(exp_text)
        n = x + 1
        if n % 3 == 2:
            m, unit = m * 10, x
        elif n % 3 == 1:
            unit = n
        else:
            m, unit = m * 100, x - 1
    else:
        t = str(int(float(text)))
        n = len(t)
        if n < 4:
            return int(t)
        d = int(t[:4])
        if n % 3 == 1:
            m, unit = d * 0.001, n
        elif n % 3 == 2:
            m, unit = d * 0.01, n - 1
        else:
            m, unit = d * 0.1, n - 2
    mant = "%.3f" % (math.floor(_round_sig(m, 15) * 1000 + 0.5) / 1000)
    whole, frac = mant.split(".")
    return int(whole + frac + "0" * max(0, unit - 4))


def _table(path, columns, count):
    with open(path, "rb") as f:
        header, rows = read_rows(f.read())
    for c in columns:
        if c not in header:
            raise TableError("%s: no column %s" % (path, c))
    if len(rows) < count:
        raise TableError("%s: %d data rows, %d needed" % (path, len(rows), count))
    for i, row in enumerate(rows[:count]):
        for c in columns:
            if c not in row:
                raise TableError("%s: data row %d has no %s" % (path, i, c))
            if row[c][0] == "text":
                raise TableError("%s: data row %d %s is not a number: %r" % (path, i, c, row[c][1]))
    return rows


def defence_damage(path):
    """Defence damage per data row 0..99 as the game reads it (a double of the cell text).

    The game fills its 100-entry list from rows 1..99 only (entry i = row i + 1); the
    check tools look at every row, and the Defence of equipped weapon i uses row i + 1.
    """
    rows = _table(path, ["Damage"], 100)
    return [float(cell_text(r["Damage"])) for r in rows[:100]]


def tower_floors(path):
    """(PhaseDamage, BossHp) of floors 1..200 after the game's display cut."""
    rows = _table(path, ["PhaseDamage", "BossHp"], 200)
    phase = [unit_cut(cell_text(r["PhaseDamage"])) for r in rows[:200]]
    boss = [unit_cut(cell_text(r["BossHp"])) for r in rows[:200]]
    return phase, boss
