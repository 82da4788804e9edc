#!/usr/bin/env python3
"""Reference-player model of the early and mid economy of 투그라.

A free player who taps at a steady rate, keeps the four gold stat lines level by always
buying the lowest level, spends every gupbap on the newest weapon, uses every key (a tower
floor when it can be cleared, else the best endurance grade) and tries Defence whenever
its cool-down allows. Diamonds, artifacts, uniforms, pets, flags and boosters are left
out, so a real player is at least this strong. The model is coarse on purpose: it is
there to place the curves of the two tables, not to predict a player to the minute.

    python3 tools/tables/economy.py                 # unlock and clear times for data/*.csv
    python3 tools/tables/economy.py --free --hours 200   # growth with no Defence gate
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import csv_rules  # noqa: E402

STEP = 5.0  # seconds of play per model step

# Stat lines: (base price, growth per level), price = base * 1.01 ** level.
PRICE_BASE = {"atk": 100.0, "hp": 250.0, "rec": 63.0, "tough": 500.0}

LINE_ORDER = ("atk", "tough", "hp", "rec")

DEFENCE_HITS = 250  # 20 s at one throw per 0.08 s (the 1/15 s gate on 0.02 s steps)
DEFENCE_SECONDS = 20.0
DEFENCE_COOLDOWN = 300.0
TOWER_THROWS = 15  # 30 s at one throw every 2 s
TOWER_MISSES = 2  # throws a player may let through without running out of time
KEY_SECONDS = 300.0
KEY_CAP = 20
GRADES = [(100, 5), (1000, 30), (10000, 60), (100000, 120), (1000000, 240),
          (10 ** 7, 480), (10 ** 8, 960), (10 ** 9, 1920), (10 ** 10, 3840), (10 ** 11, 19200)]


def weapon_cost(i, level):
    return level + 10 if i == 0 else 5 * i * (level + 2) + 10


class Player:
    def __init__(self):
        self.gold = 0.0
        self.gup = 100.0  # the story's gift
        self.keys = 30  # 20 to start, 10 from the story
        self.lv = {"atk": 0, "hp": 0, "rec": 0, "tough": 0}
        self.hit_base = 0.0  # Mat_Mattzip_Hit
        self.gauge = 0
        self.unlocked = 1
        self.wlv = [0] * 100
        self.equipped = 0
        self.floor = 1
        self.hp = 100.0
        self.down = 0.0  # seconds of knock-out left
        self.next_key = None
        self.defence_ready = 0.0

    # Combat values as the game computes them (no percentage lines).
    def attack(self):
        return 1.0 if self.lv["atk"] == 0 else 5.0 * self.lv["atk"]

    def max_hp(self):
        return 50.0 * self.lv["hp"] + 100.0

    def recovery(self):
        return 1.0 if self.lv["rec"] == 0 else 25.0 * self.lv["rec"]

    def regen_per_second(self):
        # Ten ticks a second of max(1, round(recovery / 10)).
        return 10.0 * max(1.0, round(self.recovery() / 10.0))

    def toughness(self, weapon=None):
        w = self.equipped if weapon is None else weapon
        bonus = (w + 1) * 0.5 * self.wlv[w]
        base = self.hit_base + 10.0 * self.lv["tough"]
        return math.floor(base * (1.0 + bonus * 0.01))

    def defence_capacity(self, weapon):
        """Highest Defence damage this player survives with `weapon` equipped."""
        budget = self.max_hp() + 2.0 * self.regen_per_second() * DEFENCE_SECONDS
        return self.toughness(weapon) + budget / DEFENCE_HITS

    def tower_clearable(self, phase, boss_hp):
        """A floor is within reach when the needed blocks fit into one floor timer and the
        player survives what the blocks cost him. Balls let through are skill, not stats:
        from the mid game one costs more than the whole HP, and the continue covers one."""
        t = self.toughness()
        per_block = min(phase, t)
        if per_block <= 0:
            return False
        blocks = math.ceil(boss_hp / per_block)
        if blocks > TOWER_THROWS - TOWER_MISSES:
            return False
        return blocks * max(0.0, phase - t) < self.max_hp()

    def endurance_reward(self):
        t = self.toughness()
        hp = self.max_hp()
        regen = self.regen_per_second() / 10.0  # per hit at ten hits a second
        best = 0.0
        for grade, mult in GRADES:
            if grade > 100 and t < grade:
                break
            life = hp
            combo = 600
            for j in range(1, 601):
                life -= max(0.0, j * grade - t)
                if life <= 0:
                    combo = j
                    break
                life = min(hp, life + regen)
            best = max(best, combo * mult)
        return best

    def tap(self, seconds, taps_per_s):
        if self.down > 0:
            used = min(self.down, seconds)
            self.down -= used
            seconds -= used
            if self.down <= 0:
                self.hp = 0.3 * self.max_hp()
        if seconds <= 0:
            return
        hits = taps_per_s * seconds
        a = self.attack()
        net = hits * max(0.0, a - self.toughness()) - self.regen_per_second() * seconds
        self.hp = min(self.max_hp(), self.hp - net)
        if self.hp <= 0:
            self.hp = 0.0
            self.down = 5.6  # five seconds groggy, then the refill to 30 %
        self.gold += 2.0 * a * hits
        self.gauge += hits
        while True:
            t = self.toughness()
            m = t * 1e-8
            need = 100 + (math.floor(m * 3) if m > 0.1 else 0)
            if self.gauge < need:
                break
            self.gauge -= need
            self.hit_base += 1.0 + a * 0.001 + t * 0.000001

    def buy_stats(self):
        while True:
            # Level the four lines evenly, attack first (it is the gold income).
            line = min(LINE_ORDER, key=lambda k: self.lv[k])
            price = math.floor(PRICE_BASE[line] * 1.01 ** self.lv[line] + 0.5)
            if price > self.gold or self.lv[line] >= 50000:
                return
            self.gold -= price
            self.lv[line] += 1

    def buy_weapons(self):
        w = self.unlocked - 1
        while self.wlv[w] < 100 and weapon_cost(w, self.wlv[w]) <= self.gup:
            self.gup -= weapon_cost(w, self.wlv[w])
            self.wlv[w] += 1
        if w != self.equipped and self.toughness(w) >= self.toughness():
            self.equipped = w


def simulate(damage, phase, boss_hp, hours, taps_per_s, free=False):
    p = Player()
    now = 0.0
    unlock_at = {0: 0.0}
    floor_at = {}
    samples = []
    next_sample = 0.0
    end = hours * 3600.0
    while now < end:
        p.tap(STEP, taps_per_s)
        now += STEP
        p.buy_stats()
        # Keys: one every 300 s while below the cap.
        if p.keys < KEY_CAP:
            if p.next_key is None:
                p.next_key = now + KEY_SECONDS
            elif now >= p.next_key:
                p.keys += 1
                p.next_key = now + KEY_SECONDS if p.keys < KEY_CAP else None
        while p.keys > 0:
            p.keys -= 1
            f = p.floor
            if f <= 200 and p.tower_clearable(phase[f - 1], boss_hp[f - 1]):
                floor_at[f] = now
                p.floor += 1
                if f % 5 == 4:
                    p.gup += 500 * (f // 5 + 1)
                elif f % 5 != 0:
                    p.keys += 1
            else:
                p.gup += p.endurance_reward()
        p.buy_weapons()
        w = p.unlocked
        if w < 100 and now >= p.defence_ready:
            # The trial is fought with the newest weapon equipped.
            newest = p.unlocked - 1
            if newest == 0 or p.wlv[newest] > 0:
                ok = free or p.defence_capacity(newest) >= damage[w]
                if ok:
                    p.unlocked += 1
                    unlock_at[w] = now
                    p.defence_ready = now + DEFENCE_COOLDOWN + DEFENCE_SECONDS
                    p.buy_weapons()
        if now >= next_sample:
            samples.append((now, p.toughness(), p.max_hp(), p.recovery(), p.attack(),
                            p.unlocked, p.floor, dict(p.lv)))
            next_sample = now + 3600.0
    return unlock_at, floor_at, samples, p


def fmt_time(seconds):
    if seconds is None:
        return "-"
    if seconds < 3600:
        return "%.0f min" % (seconds / 60)
    return "%.1f h" % (seconds / 3600)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=os.path.join(os.path.dirname(__file__), "..", "..", "data"))
    ap.add_argument("--hours", type=float, default=400.0)
    ap.add_argument("--taps", type=float, default=5.0, help="accepted hits per second")
    ap.add_argument("--free", action="store_true", help="no Defence gate: every cool-down unlocks")
    args = ap.parse_args()
    if args.free:
        damage = [0.0] * 100
        phase = [1e30] * 200
        boss = [1e30] * 200
    else:
        damage = [float(v) for v in csv_rules.defence_damage(os.path.join(args.data, "MainGameDam.csv"))]
        phase, boss = csv_rules.tower_floors(os.path.join(args.data, "MuganTopCSV.csv"))
        phase = [float(v) for v in phase]
        boss = [float(v) for v in boss]
    unlock_at, floor_at, samples, p = simulate(damage, phase, boss, args.hours, args.taps, args.free)
    print("hour  toughness       HP   recovery    attack  weapons floor  levels atk/hp/rec/tough")
    for s in samples[:: max(1, len(samples) // 25)]:
        now, t, hp, rec, atk, un, fl, lv = s
        print("%5.0f %10.4g %9.4g %9.4g %9.4g %6d %6d   %d/%d/%d/%d" % (
            now / 3600, t, hp, rec, atk, un, fl, lv["atk"], lv["hp"], lv["rec"], lv["tough"]))
    print("weapon unlocks:", ", ".join("%d@%s" % (k, fmt_time(unlock_at.get(k)))
                                      for k in (1, 2, 5, 9, 19, 29, 49, 69, 89, 99)))
    print("floors cleared:", ", ".join("%d@%s" % (f, fmt_time(floor_at.get(f)))
                                      for f in (1, 10, 25, 50, 100, 150, 200)))


if __name__ == "__main__":
    main()
