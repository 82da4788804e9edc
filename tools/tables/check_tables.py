#!/usr/bin/env python3
"""Checks data/MainGameDam.csv and data/MuganTopCSV.csv the way the game reads them.

Exit status 0 when every check passes; each failure is printed with its reason.

    python3 tools/tables/check_tables.py [--data DIR]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import csv_rules  # noqa: E402
import gen_tables  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def check_reader_rules():
    """The emulated reader against cases whose outcome the game's rules fix."""
    header, rows = csv_rules.read_rows('a,b,c\r\n5,"1,2",x\n,9,9\n\n')
    check(header == ["a", "b", "c"], "reader: header split")
    check(rows == [{"a": ("int", 5), "b": ("text", "1,2"), "c": ("text", "x")}],
          "reader: quoted comma, int cell, skipped lines: %r" % rows)
    check(csv_rules.read_rows("a,b") == ([], []), "reader: a header alone gives no rows")
    big = csv_rules.parse_cell("123456789012")
    check(big[0] == "float" and csv_rules.cell_text(big) == "1.234568E+11",
          "reader: large cell becomes a float with 7 digits: %r" % (big,))
    check(csv_rules.unit_cut("1.234568E+11") == 123457000000, "display cut of an exponent text")
    for text, cut in (("12345", 12340), ("1000", 1000), ("510", 510)):
        check(csv_rules.unit_cut(text) == cut, "display cut of %s" % text)


def check_bytes(path, header):
    with open(path, "rb") as f:
        raw = f.read()
    check(not raw.startswith(b"\xef\xbb\xbf"), "%s: starts with a byte-order mark" % path)
    check(all(b < 128 for b in raw), "%s: not plain ASCII" % path)
    check(b"\r" not in raw, "%s: carriage returns (LF line ends expected)" % path)
    check(raw.endswith(b"\n") and not raw.endswith(b"\n\n"), "%s: not one final line end" % path)
    check(b'"' not in raw and b"\\" not in raw, "%s: quotes or backslashes" % path)
    check(raw.split(b"\n", 1)[0].decode("ascii", "replace") == ",".join(header),
          "%s: header is not %s" % (path, ",".join(header)))
    return raw


def check_column(name, values, first_smooth, max_open_step):
    """Strictly rising, representable, no plateau, no cliff, a smooth rate."""
    check(all(isinstance(v, int) and v >= 1 for v in values), "%s: non-positive value" % name)
    check(max(values) < 3.4e38, "%s: beyond the 32-bit float range" % name)
    steps = [math.log(b / a) for a, b in zip(values, values[1:])]
    for i, s in enumerate(steps):
        check(s > 0, "%s: does not rise at %d -> %d" % (name, i, i + 1))
    for i, s in enumerate(steps[:first_smooth]):
        check(s <= math.log(max_open_step), "%s: opening step %d -> %d is x%.1f"
              % (name, i, i + 1, math.exp(s)))
    late = steps[first_smooth:]
    for i, s in enumerate(late, start=first_smooth):
        check(0.004 <= s <= 0.2, "%s: step %d -> %d is x%.3f (plateau or cliff)"
              % (name, i, i + 1, math.exp(s)))
    # The rate may wobble by the 4-digit rounding but must not jump.
    for i in range(first_smooth, len(steps) - 2):
        a = (steps[i] + steps[i + 1]) / 2
        b = (steps[i + 1] + steps[i + 2]) / 2
        check(abs(b - a) <= 0.01, "%s: growth rate jumps near %d" % (name, i + 1))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Check the Defence and tower tables.")
    ap.add_argument("--data", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    args = ap.parse_args()
    dam_path = os.path.join(args.data, "MainGameDam.csv")
    top_path = os.path.join(args.data, "MuganTopCSV.csv")

    check_reader_rules()
    check_bytes(dam_path, ["Weapon", "Damage"])
    check_bytes(top_path, ["Floor", "PhaseDamage", "BossHp"])

    with open(dam_path, "rb") as f:
        _, dam_rows = csv_rules.read_rows(f.read())
    with open(top_path, "rb") as f:
        _, top_rows = csv_rules.read_rows(f.read())
    check(len(dam_rows) == 100, "MainGameDam: %d data rows, 100 expected" % len(dam_rows))
    check(len(top_rows) == 200, "MuganTopCSV: %d data rows, 200 expected" % len(top_rows))
    check([r.get("Weapon") for r in dam_rows] == [("int", k) for k in range(100)], "weapon numbers")
    check([r.get("Floor") for r in top_rows] == [("int", f) for f in range(1, 201)], "floor numbers")
    try:
        damage = csv_rules.defence_damage(dam_path)
        phase, boss = csv_rules.tower_floors(top_path)
    except csv_rules.TableError as e:
        check(False, str(e))
        return report()

    # What the game computes from a cell must be the number written in the file.
    written_dam = [int(r.split(",")[1]) for r in open(dam_path).read().split("\n")[1:-1]]
    written_top = [r.split(",") for r in open(top_path).read().split("\n")[1:-1]]
    check(damage == [float(v) for v in written_dam], "Damage: the game reads other values")
    check(phase == [int(r[1]) for r in written_top], "PhaseDamage: changed by the display cut")
    check(boss == [int(r[2]) for r in written_top], "BossHp: changed by the display cut")

    check_column("Damage", written_dam, first_smooth=5, max_open_step=6.0)
    check_column("PhaseDamage", phase, first_smooth=6, max_open_step=6.0)
    check_column("BossHp", boss, first_smooth=6, max_open_step=6.0)
    for f, (d, m) in enumerate(zip(phase, boss), start=1):
        blocks = m / d
        # At full toughness one floor timer (15 balls) must leave room for two misses.
        check(4.5 <= blocks <= 13, "floor %d: boss HP is %.1f balls" % (f, blocks))

    check(written_dam == gen_tables.damage_column(), "MainGameDam.csv differs from gen_tables.py")
    gp, gb = gen_tables.tower_columns()
    check(phase == gp and boss == gb, "MuganTopCSV.csv differs from gen_tables.py")
    return report()


def report():
    if failures:
        for f in failures:
            print("FAIL", f)
        print("%d check(s) failed" % len(failures))
        return 1
    print("all table checks passed: 100 weapon rows, 200 floor rows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
