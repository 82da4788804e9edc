#!/usr/bin/env python3
"""Writes data/MainGameDam.csv and data/MuganTopCSV.csv from the curve parameters below.

Both tables share one curve shape over a progress number n:

    value(n) = base * exp(rate * n + bend * n * n) * exp(-(ramp / n) ** ramp_power)

The first factor is an exponential whose rate (rate + 2 * bend * n) rises slowly, as the
toughness of a player does once weapons and hit gains take over from the gold stats. The
second factor is the opening ramp: it pulls the first few values down to what a player
has in his first minutes and fades out within about ten steps.

Every value is kept to 4 significant digits, the precision the game's unit-letter display
(and so the tower's reading of its table) keeps; a value that would not rise after the
rounding is raised to the next 4-digit value, so every column strictly increases.

    python3 tools/tables/gen_tables.py            # writes both files into data/
    python3 tools/tables/gen_tables.py --print    # sample values only
"""

import argparse
import math
import os

# Defence: the damage of weapon k (row k), on n = k + 1.
DAMAGE = dict(base=5070.0, rate=0.0500, bend=0.000442, ramp=2.64, ramp_power=3.0)

FIST_DAMAGE = 100.0

# Tower: the boss's ball on floor f, on n = f / 2 + 1 (two floors per weapon of progress).
PHASE = dict(base=3590.0, rate=0.0595, bend=0.000379, ramp=2.16, ramp_power=3.0)

# Boss HP = blocks * PhaseDamage: the blocked balls that clear the floor when the
# toughness is at least the ball's power, rising evenly from the first to the last floor.
BLOCKS_FIRST = 5.0
BLOCKS_LAST = 11.0

WEAPONS = 100
FLOORS = 200


def curve(n, base, rate, bend, ramp, ramp_power):
    return base * math.exp(rate * n + bend * n * n) * math.exp(-((ramp / n) ** ramp_power))


def sig4_up(value):
    """The smallest value with at most 4 significant digits that is >= value."""
    if value <= 1:
        return 1
    digits = int(math.floor(math.log10(value))) + 1
    unit = 10 ** max(0, digits - 4)
    return int(math.ceil(value / unit - 1e-9)) * unit


def sig4(value):
    """value rounded half up to 4 significant digits (at least 1)."""
    if value < 1:
        return 1
    digits = int(math.floor(math.log10(value))) + 1
    unit = 10 ** max(0, digits - 4)
    return int(math.floor(value / unit + 0.5)) * unit


def rising(values):
    """Rounds to 4 significant digits and keeps the column strictly increasing."""
    out = []
    for v in values:
        r = sig4(v)
        if out and r <= out[-1]:
            r = sig4_up(out[-1] + 1)
        out.append(r)
    return out


def damage_column():
    # Row 0 is the bare fist: the Defence of weapon k is fought against row k + 1, so
    # nothing reads it; it only keeps the column rising into weapon 1's value.
    values = [curve(k + 1, **DAMAGE) for k in range(WEAPONS)]
    values[0] = FIST_DAMAGE
    return rising(values)


def tower_columns():
    phase = rising(curve(f / 2.0 + 1.0, **PHASE) for f in range(1, FLOORS + 1))
    boss = []
    for f, d in enumerate(phase, start=1):
        blocks = BLOCKS_FIRST + (BLOCKS_LAST - BLOCKS_FIRST) * (f - 1) / (FLOORS - 1)
        boss.append(blocks * d)
    return phase, rising(boss)


def write(path, header, rows):
    # Plain ASCII, LF line ends, no quotes, no BOM, one trailing line end: the reader
    # skips the empty last line, and no cell needs its quote or backslash stripping.
    text = ",".join(header) + "\n" + "".join(",".join(str(c) for c in r) + "\n" for r in rows)
    with open(path, "wb") as f:
        f.write(text.encode("ascii"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Write the Defence and tower tables.")
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    ap.add_argument("--print", action="store_true", help="print sample values, write nothing")
    args = ap.parse_args()
    damage = damage_column()
    phase, boss = tower_columns()
    if args.print:
        for k in (0, 1, 2, 3, 4, 5, 9, 19, 49, 99):
            print("weapon %2d  Damage %d" % (k, damage[k]))
        for f in (1, 2, 3, 4, 10, 20, 50, 100, 150, 200):
            print("floor %3d  PhaseDamage %d  BossHp %d" % (f, phase[f - 1], boss[f - 1]))
        return
    write(os.path.join(args.out, "MainGameDam.csv"), ["Weapon", "Damage"],
          [(k, damage[k]) for k in range(WEAPONS)])
    write(os.path.join(args.out, "MuganTopCSV.csv"), ["Floor", "PhaseDamage", "BossHp"],
          [(f, phase[f - 1], boss[f - 1]) for f in range(1, FLOORS + 1)])
    print("wrote %s/MainGameDam.csv (%d rows) and %s/MuganTopCSV.csv (%d rows)"
          % (args.out, WEAPONS, args.out, FLOORS))


if __name__ == "__main__":
    main()
