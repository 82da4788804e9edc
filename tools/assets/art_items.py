"""The hundred training items thrown at the hero, one 160x160 picture each.

Items point to the right (the direction of a left-hand throw; a right-hand
throw mirrors the object). Each entry: weapon index, family, file stem,
what it shows, and its drawing.
"""

from svgkit import C, Pen, g

P = Pen(7)
S = 160


def _fist(col, dk):
    return [
        P.rect(14, 58, 28, 44, 8, C["white"]),
        P.rect(32, 46, 62, 68, 22, col),
        P.rect(74, 42, 48, 20, 10, col),
        P.rect(78, 60, 48, 20, 10, col),
        P.rect(78, 78, 46, 20, 10, col),
        P.rect(74, 96, 40, 18, 9, col),
        P.rect(46, 80, 54, 22, 11, col),
        P.line(60, 60, 72, 60, 5, dk),
        P.shine(92, 50, 12, 4),
    ]


def fist_bare():
    return _fist(C["skin"], C["skin_dk"])


def _drop(cx, cy, r, col):
    d = (f"M{cx},{cy - 1.7 * r} Q{cx + r},{cy - 0.5 * r} {cx + r},{cy} "
         f"A{r},{r} 0 0 1 {cx - r},{cy} Q{cx - r},{cy - 0.5 * r} {cx},{cy - 1.7 * r}Z")
    return P.path(d, col, 5)


def fist_water():
    return [_drop(22, 36, 9, C["sky"]), _drop(140, 132, 8, C["sky"]),
            _drop(20, 128, 7, C["sky"])] + _fist("#8fd3f7", C["blue"]) + [P.shine(56, 66, 10, 14)]


def fist_stone():
    return _fist(C["grey"], C["grey_dk"]) + [
        P.pline([(40, 70), (52, 80), (48, 94)], 4, C["grey_dk"]),
        P.circle(64, 100, 3, C["grey_dk"], 0), P.circle(100, 72, 3, C["grey_dk"], 0),
    ]


def fist_fire():
    flame = "M50,40 Q18,30 4,52 Q24,58 10,78 Q30,80 6,104 Q34,118 56,112Z"
    inner = "M50,54 Q30,50 22,62 Q36,66 26,80 Q40,82 24,98 Q42,104 54,100Z"
    return [P.path(flame, C["orange"]), P.path(inner, C["yellow"], 0)] + _fist("#ffb27a", C["red"])


def food_lollipop():
    return [
        P.line(96, 96, 148, 148, 16, C["ink"]), P.line(96, 96, 148, 148, 8, C["white"]),
        P.circle(70, 70, 50, C["pink"]),
        P.stroke_path("M70,70 m-6,0 a6,6 0 1 1 12,0 a14,14 0 1 1 -26,0 a22,22 0 1 1 42,2 "
                      "a30,30 0 1 1 -58,-2", 7, C["white"]),
        P.shine(50, 44, 12, 6),
    ]


def food_carrot():
    return [
        P.path("M34,66 Q10,40 20,30 Q38,40 40,58Z", C["green"]),
        P.path("M36,62 Q30,30 46,24 Q54,44 44,62Z", C["green"]),
        P.path("M30,60 Q46,46 70,54 L152,84 L66,108 Q36,108 30,84Z", C["orange"]),
        P.line(58, 66, 70, 72, 4, C["orange_dk"]), P.line(84, 90, 96, 86, 4, C["orange_dk"]),
        P.line(110, 78, 118, 82, 4, C["orange_dk"]),
    ]


def food_mushroom():
    return [
        P.path("M62,86 L56,140 Q80,150 104,140 L98,86Z", C["cream"]),
        P.path("M14,92 Q14,22 80,20 Q146,22 146,92 Q80,104 14,92Z", C["red"]),
        P.circle(56, 54, 11, C["white"], 5), P.circle(94, 42, 8, C["white"], 5),
        P.circle(114, 72, 10, C["white"], 5), P.circle(36, 80, 6, C["white"], 5),
    ]


def food_icebar():
    return [
        P.rect(68, 112, 24, 40, 10, C["wood"]),
        P.path("M36,116 L36,40 Q36,12 80,12 Q124,12 124,40 L124,116Z", C["red"]),
        P.path("M36,96 L124,96 L124,116 L36,116Z", C["green"], 0),
        P.path("M36,90 L124,90 L124,96 L36,96Z", C["white"], 0),
        P.path("M36,116 L36,40 Q36,12 80,12 Q124,12 124,40 L124,116Z", "none"),
        P.ellipse(60, 44, 4, 7, C["ink"], 0), P.ellipse(88, 36, 4, 7, C["ink"], 0),
        P.ellipse(104, 62, 4, 7, C["ink"], 0), P.ellipse(70, 70, 4, 7, C["ink"], 0),
    ]


def food_sausage():
    return [
        P.limb([(30, 120), (130, 40)], 40, "#d9674e"),
        P.circle(22, 128, 7, C["wood"], 5), P.circle(138, 32, 7, C["wood"], 5),
        P.line(56, 86, 76, 70, 6, "#ffffff", op=0.6),
    ]


def food_walnut():
    return [
        P.ellipse(80, 80, 58, 64, C["wood"]),
        P.line(80, 18, 80, 142, 6),
        P.stroke_path("M44,50 q10,10 0,20 q-8,10 2,22", 4, C["brown_dk"]),
        P.stroke_path("M116,52 q-10,12 0,22 q8,10 -2,24", 4, C["brown_dk"]),
        P.stroke_path("M58,110 q10,-6 14,6", 4, C["brown_dk"]),
    ]


def food_tuna():
    return [
        P.path("M20,80 L0,50 L4,80 L0,110Z", C["blue_dk"]),
        P.path("M18,80 Q60,34 120,44 Q156,60 156,80 Q156,100 120,116 Q60,126 18,80Z", C["steel"]),
        P.path("M60,50 Q80,30 100,46Z", C["blue_dk"], 5),
        P.path("M30,82 Q80,96 150,84 Q150,100 120,112 Q60,122 30,82Z", C["white"], 0),
        P.circle(130, 72, 7, C["white"], 4), P.circle(131, 72, 3, C["ink"], 0),
        P.stroke_path("M110,58 q10,22 0,44", 5),
    ]


def food_pumpkin():
    return [
        P.rect(72, 14, 16, 24, 6, C["green_dk"]),
        P.ellipse(56, 88, 38, 54, C["orange"]), P.ellipse(104, 88, 38, 54, C["orange"]),
        P.ellipse(80, 88, 30, 58, C["orange"]),
        P.poly([(54, 70), (68, 86), (44, 86)], C["ink"], 0),
        P.poly([(106, 70), (116, 86), (92, 86)], C["ink"], 0),
        P.path("M44,106 L56,114 L68,104 L80,116 L92,104 L104,114 L116,106 Q80,136 44,106Z",
               C["ink"], 0),
    ]


def ball_soccer():
    return [
        P.circle(80, 80, 64, C["white"]),
        P.poly([(80, 58), (101, 73), (93, 98), (67, 98), (59, 73)], C["black"], 4),
        P.line(80, 58, 80, 18, 4), P.line(101, 73, 140, 60, 4), P.line(93, 98, 118, 132, 4),
        P.line(67, 98, 42, 132, 4), P.line(59, 73, 20, 60, 4),
        P.path("M70,18 L90,18 L80,28Z", C["black"], 0),
        P.shine(56, 40, 12, 7),
    ]


def ball_basket():
    return [
        P.circle(80, 80, 64, C["orange"]),
        P.line(80, 16, 80, 144, 5), P.line(16, 80, 144, 80, 5),
        P.stroke_path("M36,34 Q64,80 36,126", 5), P.stroke_path("M124,34 Q96,80 124,126", 5),
        P.shine(54, 42, 12, 7),
    ]


def ball_billiard():
    return [
        P.circle(80, 80, 62, C["red"]),
        P.circle(80, 74, 26, C["white"], 5),
        P.circle(80, 74, 10, C["ink"], 0),
        P.shine(52, 44, 12, 8),
    ]


def ball_rugby():
    return [
        P.path("M16,80 Q80,10 144,80 Q80,150 16,80Z", C["brown"]),
        P.line(50, 80, 110, 80, 5, C["white"]),
        P.line(62, 72, 62, 88, 5, C["white"]), P.line(74, 72, 74, 88, 5, C["white"]),
        P.line(86, 72, 86, 88, 5, C["white"]), P.line(98, 72, 98, 88, 5, C["white"]),
        P.shine(64, 52, 16, 5),
    ]


def ball_shuttle():
    return [
        P.path("M70,44 L144,18 L150,142 L70,116Z", C["white"]),
        P.line(70, 60, 146, 48, 4), P.line(70, 80, 148, 80, 4), P.line(70, 100, 148, 112, 4),
        P.path("M70,40 L70,120 Q20,120 20,80 Q20,40 70,40Z", C["cream"]),
        P.rect(62, 40, 16, 80, 5, C["red"]),
    ]


def house_spoon():
    return [P.limb([(70, 80), (150, 80)], 14, C["steel"]),
            P.ellipse(46, 80, 38, 26, C["grey"]), P.shine(36, 72, 14, 6)]


def house_spatula():
    return [
        P.limb([(82, 80), (150, 80)], 16, C["black"]),
        P.rect(12, 50, 74, 60, 12, C["steel"]),
        P.line(28, 64, 70, 64, 5), P.line(28, 80, 70, 80, 5), P.line(28, 96, 70, 96, 5),
    ]


def house_rollingpin():
    return [P.limb([(8, 80), (152, 80)], 16, C["brown"]),
            P.rect(30, 58, 100, 44, 18, C["wood"]), P.shine(70, 68, 28, 5)]


def house_board():
    return [P.rect(14, 36, 132, 88, 18, C["wood"]), P.circle(126, 56, 8, C["cream"], 5),
            P.line(34, 104, 96, 104, 4, C["brown"]), P.line(34, 56, 70, 56, 4, C["brown"])]


def house_pan():
    return [P.limb([(100, 80), (154, 80)], 16, C["brown_dk"]),
            P.circle(60, 80, 56, C["black"]), P.circle(60, 80, 42, "#5b5366", 4),
            P.shine(44, 60, 14, 6, 0.35)]


def house_rose():
    return [
        P.stroke_path("M80,86 Q84,120 80,154", 14), P.stroke_path("M80,86 Q84,120 80,154", 7,
                                                                    C["green"]),
        P.path("M82,124 Q110,108 124,120 Q104,136 82,124Z", C["green"], 5),
        P.circle(80, 56, 40, C["red"]),
        P.stroke_path("M80,56 m-8,0 a8,8 0 1 1 16,0 a16,16 0 1 1 -30,0 a24,24 0 1 1 44,0", 5,
                      C["red_dk"]),
    ]


def house_cone():
    return [
        P.rect(14, 126, 132, 20, 6, C["orange_dk"]),
        P.poly([(80, 12), (128, 128), (32, 128)], C["orange"]),
        P.poly([(66, 48), (94, 48), (104, 74), (56, 74)], C["white"], 0),
        P.poly([(50, 90), (110, 90), (118, 110), (42, 110)], C["white"], 0),
        P.poly([(80, 12), (128, 128), (32, 128)], "none"),
    ]


def house_bolt():
    return [
        P.rect(56, 58, 96, 44, 6, C["steel"]),
        *[P.line(70 + 12 * i, 58, 78 + 12 * i, 102, 4) for i in range(7)],
        P.poly([(8, 40), (56, 40), (56, 120), (8, 120)], C["grey"]),
        P.line(8, 80, 56, 80, 5),
    ]


def house_nut():
    return [P.poly([(80, 14), (137, 47), (137, 113), (80, 146), (23, 113), (23, 47)],
                   C["grey"]),
            P.circle(80, 80, 26, C["cream"]), P.circle(80, 80, 18, "none", 4),
            P.shine(50, 50, 10, 5)]


def house_bulb():
    return [
        P.rect(58, 108, 44, 38, 8, C["grey"]),
        P.line(58, 120, 102, 120, 4), P.line(58, 132, 102, 132, 4),
        P.path("M58,108 Q58,92 44,78 Q24,56 40,30 Q60,8 80,8 Q100,8 120,30 Q136,56 116,78 "
               "Q102,92 102,108Z", C["yellow"]),
        P.stroke_path("M70,104 L70,76 L80,66 L90,76 L90,104", 4, C["orange_dk"]),
        P.shine(58, 36, 10, 14),
    ]


def house_brick():
    return [
        P.poly([(12, 64), (36, 40), (150, 40), (126, 64)], "#e07a5f"),
        P.poly([(126, 64), (150, 40), (150, 102), (126, 126)], C["red_dk"]),
        P.rect(12, 64, 114, 62, 4, "#c8553d"),
        P.ellipse(48, 52, 10, 5, C["ink"], 0), P.ellipse(82, 52, 10, 5, C["ink"], 0),
        P.ellipse(116, 52, 10, 5, C["ink"], 0),
    ]


def house_book():
    return [
        P.rect(18, 30, 124, 100, 10, C["white"]),
        P.rect(18, 30, 116, 92, 10, C["blue"]),
        P.rect(18, 30, 22, 92, 8, C["blue_dk"]),
        P.rect(58, 52, 56, 20, 6, C["yellow"], 5),
        P.line(62, 92, 110, 92, 5, C["sky"]),
    ]


def house_bamboo():
    return [
        P.path("M100,40 Q130,20 150,30 Q132,50 100,40Z", C["green"], 5),
        P.limb([(26, 80), (140, 80)], 30, "#8fcf5c"),
        P.line(52, 66, 52, 94, 6), P.line(92, 66, 92, 94, 6), P.line(128, 66, 128, 94, 6),
        P.line(20, 72, 46, 72, 4, "#ffffff", op=0.5),
    ]


def house_squeaky():
    return [
        P.limb([(80, 90), (80, 150)], 14, C["yellow"]),
        P.rect(18, 40, 124, 56, 24, C["red"]),
        P.rect(52, 40, 56, 56, 8, C["yellow"]),
        P.line(64, 40, 64, 96, 4), P.line(80, 40, 80, 96, 4), P.line(96, 40, 96, 96, 4),
    ]


def house_bucket():
    return [
        P.stroke_path("M34,56 Q80,-4 126,56", 7),
        P.path("M28,54 L132,54 L116,142 L44,142Z", C["blue"]),
        P.ellipse(80, 54, 52, 12, C["blue_dk"]),
        P.line(40, 90, 120, 90, 5, C["sky"]),
    ]


def house_hammer():
    return [
        P.limb([(80, 70), (80, 142)], 18, C["wood"]),
        P.path("M20,40 L120,40 L120,86 L20,86 Q8,64 20,40Z", C["grey_dk"]),
        P.path("M120,44 L150,28 L146,64 L120,80Z", C["grey"]),
        P.shine(58, 52, 26, 4, 0.4),
    ]


def house_wrench():
    return [
        P.limb([(70, 84), (150, 124)], 22, C["steel"]),
        P.path("M12,40 L52,30 L60,52 L40,58 L44,78 L66,74 L72,96 L32,106 Q4,74 12,40Z",
               C["grey"]),
        P.rect(108, 102, 24, 10, 4, C["grey_dk"], 4),
    ]


def house_drill():
    return [
        P.line(104, 58, 154, 58, 6),
        P.rect(88, 48, 22, 20, 4, C["grey_dk"]),
        P.path("M14,36 L92,36 Q100,58 92,80 L14,80 Q4,58 14,36Z", C["yellow"]),
        P.path("M30,78 L56,78 L60,136 L30,136Z", C["black"]),
        P.rect(22, 128, 46, 20, 6, C["grey_dk"]),
        P.line(50, 90, 58, 90, 6, C["yellow"]),
    ]


def house_megaphone():
    return [
        P.rect(34, 84, 22, 48, 8, C["black"]),
        P.path("M20,58 L64,50 L146,20 L146,140 L64,110 L20,102Z", C["white"]),
        P.path("M64,50 L146,20 L146,140 L64,110Z", C["red"]),
        P.ellipse(146, 80, 10, 60, C["grey"]),
    ]


def house_trolley():
    return [
        P.stroke_path("M60,34 L60,10 L100,10 L100,34", 8),
        P.rect(32, 32, 96, 108, 16, C["purple"]),
        P.line(56, 48, 56, 124, 6, C["purple_dk"]), P.line(104, 48, 104, 124, 6, C["purple_dk"]),
        P.circle(50, 146, 9, C["black"]), P.circle(110, 146, 9, C["black"]),
    ]


def house_briefcase():
    return [
        P.stroke_path("M58,46 L58,28 Q58,22 66,22 L94,22 Q102,22 102,28 L102,46", 8),
        P.rect(14, 44, 132, 92, 14, C["brown"]),
        P.line(14, 74, 146, 74, 5), P.rect(68, 64, 24, 22, 4, C["gold"]),
    ]


def house_jerrycan():
    return [
        P.path("M26,44 L104,44 L134,74 L134,146 L26,146Z", C["red"]),
        P.rect(100, 18, 22, 22, 4, C["grey_dk"]),
        P.stroke_path("M40,44 L40,22 L84,22 L84,44", 8),
        P.line(44, 72, 116, 132, 6, C["red_dk"]), P.line(116, 72, 44, 132, 6, C["red_dk"]),
    ]


def house_beer():
    return [
        P.stroke_path("M118,58 L142,58 Q152,58 152,70 L152,100 Q152,112 142,112 L118,112", 10),
        P.rect(28, 40, 92, 108, 12, C["yellow"]),
        P.path("M20,44 Q20,14 50,22 Q70,6 92,20 Q124,14 126,44 Q74,56 20,44Z", C["white"]),
        P.line(52, 70, 52, 128, 5, "#ffffff", op=0.6), P.line(90, 70, 90, 128, 5, C["yellow_dk"]),
    ]


def _bottle(glass, label):
    return [
        P.rect(66, 10, 28, 14, 4, C["gold"]),
        P.path("M68,22 L92,22 L92,52 Q122,66 122,96 L122,142 Q122,150 112,150 L48,150 "
               "Q38,150 38,142 L38,96 Q38,66 68,52Z", glass),
        P.rect(38, 96, 84, 34, 2, label, 5),
        P.shine(56, 80, 6, 14, 0.45),
    ]


def house_vodka():
    return _bottle("#cfeefc", C["red"])


def house_cognac():
    return _bottle("#c8762e", C["cream"])


def house_barrel():
    return [
        P.path("M30,20 Q18,80 30,140 L130,140 Q142,80 130,20Z", C["wood"]),
        P.stroke_path("M24,48 L136,48", 8), P.stroke_path("M24,112 L136,112", 8),
        P.line(62, 24, 58, 136, 4, C["brown"]), P.line(98, 24, 102, 136, 4, C["brown"]),
        P.ellipse(80, 20, 50, 10, C["brown"]),
    ]


def house_hardhat():
    return [
        P.path("M28,104 Q28,30 80,30 Q132,30 132,104Z", C["yellow"]),
        P.rect(8, 98, 144, 22, 10, C["yellow_dk"]),
        P.rect(68, 26, 24, 76, 10, C["yellow"]),
        P.shine(52, 56, 8, 16),
    ]


def house_drum():
    return [
        P.rect(30, 16, 100, 132, 10, C["blue"]),
        P.line(30, 56, 130, 56, 6), P.line(30, 108, 130, 108, 6),
        P.ellipse(80, 18, 50, 8, C["blue_dk"]),
        P.line(48, 30, 48, 136, 6, "#ffffff", op=0.35),
    ]


def house_tv():
    return [
        P.line(62, 30, 44, 6, 6), P.line(98, 30, 116, 6, 6),
        P.rect(12, 28, 136, 104, 16, C["brown"]),
        P.rect(26, 42, 86, 76, 14, "#6fb0c9"),
        P.circle(128, 62, 7, C["grey"], 4), P.circle(128, 90, 7, C["grey"], 4),
        P.rect(30, 130, 20, 16, 4, C["black"]), P.rect(110, 130, 20, 16, 4, C["black"]),
        P.shine(50, 58, 14, 6),
    ]


def house_heel():
    return [
        P.path("M14,70 Q20,40 40,44 Q70,92 146,104 L146,120 L60,120 L50,96 L34,96 L30,140 "
               "L20,140 Z", C["red"]),
        P.path("M146,104 L146,120 L60,120 Q90,104 146,104Z", C["red_dk"], 5),
    ]


def house_boot():
    return [
        P.path("M24,14 L82,14 L82,84 Q136,86 148,112 L148,140 L20,140 Z", C["black"]),
        P.rect(16, 126, 136, 20, 6, C["brown_dk"]),
        P.line(40, 34, 70, 34, 5, C["grey"]), P.line(40, 52, 70, 52, 5, C["grey"]),
        P.line(40, 70, 70, 70, 5, C["grey"]),
    ]


def house_wheel():
    return [
        P.circle(80, 80, 62, "none", 26), P.circle(80, 80, 62, "none", 14, C["black"]),
        P.limb([(22, 82), (80, 92), (138, 82)], 12, C["grey_dk"]),
        P.limb([(80, 92), (80, 140)], 12, C["grey_dk"]),
        P.circle(80, 88, 18, C["grey"]),
    ]


def house_tire():
    return [
        P.circle(80, 80, 66, C["black"]),
        P.circle(80, 80, 38, C["grey"]), P.circle(80, 80, 16, C["grey_dk"]),
        P.stroke_path("M36,40 A60,60 0 0 1 64,22", 6, "#6a6274"),
    ]


def house_helmet():
    return [
        P.path("M18,96 Q14,20 84,18 Q148,20 146,90 L146,120 L96,120 L88,96Z", C["red"]),
        P.path("M92,58 L148,58 L148,96 L96,96Z", C["navy"]),
        P.line(30, 60, 60, 40, 8, C["white"]),
        P.shine(58, 36, 12, 6),
    ]


def house_mic():
    return [
        P.path("M60,82 L104,82 L90,150 L74,150Z", C["black"]),
        P.circle(82, 52, 38, C["grey"]),
        P.line(56, 40, 108, 40, 4), P.line(50, 56, 114, 56, 4), P.line(56, 72, 108, 72, 4),
        P.rect(56, 82, 52, 12, 4, C["gold"], 5),
    ]


def house_palette():
    return [
        P.path("M80,16 Q150,16 150,76 Q150,124 104,132 Q84,136 86,116 Q88,100 70,104 "
               "Q50,110 44,132 Q12,140 10,92 Q6,16 80,16Z", C["wood"]),
        P.circle(50, 56, 10, C["red"], 4), P.circle(82, 40, 10, C["yellow"], 4),
        P.circle(116, 52, 10, C["blue"], 4), P.circle(124, 88, 10, C["green"], 4),
        P.circle(36, 90, 9, C["purple"], 4),
    ]


def _guitar(body, neck_col, electric):
    if electric:
        shape = ("M20,70 Q8,40 34,40 Q56,42 64,56 L78,48 Q90,40 86,62 Q100,70 86,92 "
                 "Q90,120 64,110 Q52,130 30,122 Q8,112 18,94 Q4,82 20,70Z")
    else:
        shape = ("M14,80 Q14,44 40,46 Q54,48 58,58 Q64,40 84,46 Q100,56 98,80 Q100,104 84,114 "
                 "Q64,120 58,102 Q54,114 40,114 Q14,116 14,80Z")
    return [
        P.limb([(80, 80), (142, 80)], 12, neck_col),
        P.rect(134, 66, 22, 28, 6, neck_col),
        P.path(shape, body),
        P.circle(60, 80, 10, C["ink"], 0) if not electric else P.rect(40, 68, 12, 24, 3,
                                                                       C["white"], 4),
        P.line(30, 80, 150, 80, 2, C["white"]),
    ]


def house_guitar():
    return _guitar(C["wood"], C["brown_dk"], False)


def house_eguitar():
    return _guitar(C["red"], C["wood"], True)


def house_desk():
    return [
        P.rect(18, 70, 18, 72, 4, C["brown"]), P.rect(124, 70, 18, 72, 4, C["brown"]),
        P.rect(86, 70, 50, 52, 4, C["wood"]), P.line(96, 96, 126, 96, 5),
        P.rect(8, 54, 144, 20, 6, C["wood"]),
    ]


def house_piano():
    keys = [P.rect(22 + 14.5 * i, 86, 14.5, 34, 0, C["white"], 3) for i in range(8)]
    blacks = [P.rect(32 + 14.5 * i, 86, 8, 20, 0, C["ink"], 0) for i in (0, 1, 3, 4, 5)]
    return [P.rect(14, 22, 132, 104, 12, C["black"]), P.rect(22, 30, 116, 50, 6, "#5b5366", 4)] \
        + keys + blacks + [P.rect(20, 124, 12, 24, 3, C["black"]), P.rect(128, 124, 12, 24, 3,
                                                                          C["black"])]


def house_sign():
    return [
        P.limb([(80, 100), (80, 154)], 10, C["grey"]),
        P.path("M80,10 L150,122 L10,122Z", C["yellow"], 10),
        P.rect(74, 42, 12, 44, 6, C["ink"], 0), P.circle(80, 102, 7, C["ink"], 0),
    ]


def house_chair():
    return [
        P.rect(36, 14, 80, 72, 12, C["wood"]),
        P.rect(30, 82, 18, 66, 4, C["brown"]), P.rect(108, 82, 18, 66, 4, C["brown"]),
        P.rect(22, 78, 112, 20, 6, C["brown"]),
        P.line(52, 34, 100, 34, 5, C["brown"]), P.line(52, 56, 100, 56, 5, C["brown"]),
    ]


def house_shovel():
    return [
        P.limb([(60, 80), (146, 80)], 12, C["wood"]),
        P.stroke_path("M140,64 L154,64 L154,96 L140,96", 8),
        P.path("M64,60 L64,100 L34,104 Q4,80 34,56Z", C["steel"]),
    ]


def house_cart():
    return [
        P.limb([(110, 70), (152, 44)], 10, C["grey_dk"]),
        P.path("M10,52 L116,52 L106,104 L20,104Z", C["green"]),
        P.line(20, 70, 112, 70, 4, C["green_dk"]),
        P.circle(62, 120, 22, C["black"]), P.circle(62, 120, 8, C["grey"], 4),
    ]


def house_pickaxe():
    return [
        P.limb([(80, 40), (80, 154)], 14, C["wood"]),
        P.path("M6,64 Q40,20 80,24 Q120,20 154,64 Q120,40 80,44 Q40,40 6,64Z", C["grey"]),
        P.rect(70, 22, 20, 28, 4, C["grey_dk"]),
    ]


def house_money():
    return [
        P.rect(20, 64, 124, 64, 8, C["green_dk"]),
        P.rect(12, 48, 124, 64, 8, C["green"]),
        P.circle(74, 80, 18, C["cream"], 4), P.rect(24, 60, 14, 14, 3, C["cream"], 0),
        P.rect(110, 86, 14, 14, 3, C["cream"], 0),
        P.rect(4, 74, 140, 16, 4, C["yellow"]),
    ]


def wep_bow():
    return [
        P.stroke_path("M50,10 Q130,80 50,150", 14, C["brown"]),
        P.stroke_path("M50,10 Q130,80 50,150", 4, C["wood"]),
        P.line(50, 12, 50, 148, 3),
        P.line(44, 80, 148, 80, 6),
        P.poly([(150, 80), (132, 70), (132, 90)], C["grey"], 4),
        P.poly([(44, 80), (30, 70), (36, 80), (30, 90)], C["red"], 4),
    ]


def wep_pistol():
    return [
        P.path("M14,40 L144,40 L144,70 L66,70 L58,130 L20,130 L28,70 L14,70Z", C["black"]),
        P.stroke_path("M66,70 Q72,96 50,96", 6),
        P.rect(20, 46, 116, 8, 3, "#6a6274", 0), P.rect(136, 34, 8, 8, 2, C["black"], 4),
    ]


def wep_smg():
    return [
        P.rect(6, 58, 36, 22, 4, C["black"]),
        P.rect(36, 46, 94, 34, 6, C["grey_dk"]),
        P.rect(128, 56, 26, 12, 3, C["black"]),
        P.rect(70, 78, 18, 60, 4, C["black"]),
        P.path("M42,80 L58,80 L50,118 L36,118Z", C["black"]),
    ]


def wep_shotgun():
    return [
        P.path("M6,74 L36,58 L152,58 L152,74 L50,74 L20,100 L4,96Z", C["brown"]),
        P.rect(36, 48, 116, 12, 4, C["grey_dk"]),
        P.rect(84, 72, 40, 14, 5, C["wood"]),
    ]


def wep_sniper():
    return [
        P.path("M4,76 L30,62 L120,62 L120,76 L44,76 L16,96 L4,94Z", C["green_dk"]),
        P.rect(110, 64, 48, 7, 3, C["black"]),
        P.rect(40, 38, 60, 18, 8, C["black"]), P.line(56, 56, 56, 62, 5), P.line(84, 56, 84, 62, 5),
        P.circle(100, 47, 6, C["sky"], 4),
        P.line(86, 76, 96, 110, 5), P.line(96, 76, 108, 110, 5),
    ]


def wep_bazooka():
    return [
        P.rect(6, 50, 136, 36, 14, C["green"]),
        P.rect(128, 44, 26, 48, 8, C["green_dk"]),
        P.rect(52, 84, 16, 34, 4, C["black"]), P.rect(84, 84, 16, 26, 4, C["black"]),
        P.rect(40, 34, 26, 16, 4, C["grey_dk"]),
        P.line(22, 58, 110, 58, 5, "#ffffff", op=0.4),
    ]


def wep_bomb():
    return [
        P.stroke_path("M96,38 Q112,18 130,22", 7),
        P.star(136, 20, 16, 7, C["yellow"], 8, sw=4),
        P.rect(78, 30, 28, 20, 4, C["grey_dk"]),
        P.circle(70, 92, 56, C["black"]), P.shine(48, 70, 14, 9, 0.35),
    ]


def wep_magazine():
    return [
        P.path("M50,14 L104,14 L104,60 Q108,110 128,146 L76,150 Q60,110 50,60Z", C["grey_dk"]),
        P.rect(56, 6, 42, 14, 4, C["gold"]),
        P.line(70, 40, 92, 40, 4, C["black"]), P.line(72, 64, 96, 64, 4, C["black"]),
        P.line(78, 88, 104, 88, 4, C["black"]),
    ]


def wep_stock():
    return [P.path("M10,60 L100,52 L152,52 L152,80 L100,80 L20,124 Q4,120 6,100Z", C["brown"]),
            P.rect(138, 46, 18, 40, 4, C["grey_dk"]),
            P.line(40, 80, 90, 64, 5, C["wood"])]


def wep_scope():
    return [
        P.rect(20, 56, 120, 44, 12, C["black"]),
        P.rect(8, 48, 26, 60, 8, C["grey_dk"]), P.rect(126, 44, 26, 68, 8, C["grey_dk"]),
        P.circle(139, 78, 14, C["red"], 4), P.circle(139, 78, 5, C["white"], 0),
        P.rect(60, 96, 40, 16, 4, C["grey_dk"]),
    ]


def wep_bullet():
    return [
        P.rect(12, 56, 84, 48, 6, C["gold"]),
        P.path("M96,56 Q148,56 150,80 Q148,104 96,104Z", C["orange_dk"]),
        P.rect(6, 52, 12, 56, 4, C["gold_dk"]),
        P.shine(52, 66, 30, 4),
    ]


def wep_shell():
    return [
        P.rect(40, 48, 104, 64, 8, C["red"]),
        P.rect(16, 44, 34, 72, 6, C["gold"]),
        P.line(66, 60, 66, 100, 5, C["red_dk"]),
    ]


def wep_smoke():
    return [
        P.circle(36, 40, 20, C["grey"], 5), P.circle(20, 66, 14, C["grey"], 5),
        P.rect(50, 42, 74, 100, 14, C["green_dk"]),
        P.rect(64, 22, 46, 24, 4, C["grey_dk"]),
        P.rect(50, 76, 74, 26, 0, C["white"], 5),
    ]


def wep_grenade():
    return [
        P.stroke_path("M100,34 Q140,30 132,70", 7),
        P.circle(132, 76, 8, "none", 5),
        P.rect(62, 24, 36, 26, 6, C["grey_dk"]),
        P.ellipse(80, 96, 48, 54, C["green"]),
        P.line(36, 96, 124, 96, 5), P.line(80, 44, 80, 148, 5),
        P.shine(62, 72, 8, 12, 0.4),
    ]


def wep_molotov():
    return [
        P.path("M80,6 Q100,22 90,40 Q76,36 70,22 Q72,12 80,6Z", C["orange"], 4),
        P.rect(70, 34, 20, 30, 6, C["white"]),
        P.path("M70,60 L90,60 L90,76 Q118,86 118,110 L118,144 Q118,152 108,152 L52,152 "
               "Q42,152 42,144 L42,110 Q42,86 70,76Z", C["green"]),
        P.rect(42, 110, 76, 18, 0, "#ffd46b", 0),
        P.path("M70,60 L90,60 L90,76 Q118,86 118,110 L118,144 Q118,152 108,152 L52,152 "
               "Q42,152 42,144 L42,110 Q42,86 70,76Z", "none"),
    ]


def wep_dynamite():
    return [
        P.stroke_path("M110,40 Q140,30 140,10", 6), P.star(140, 12, 12, 5, C["yellow"], 8, sw=3),
        *[P.rect(28 + 36 * i, 40, 34, 104, 8, C["red"]) for i in range(3)],
        P.rect(20, 76, 120, 22, 4, C["brown_dk"]),
    ]


def wep_aerialbomb():
    return [
        P.path("M20,60 L6,40 L40,56Z", C["grey_dk"], 5), P.path("M20,100 L6,120 L40,104Z",
                                                                  C["grey_dk"], 5),
        P.rect(6, 66, 34, 28, 4, C["grey_dk"]),
        P.path("M36,52 L110,52 Q156,58 156,80 Q156,102 110,108 L36,108Z", C["steel"]),
        P.line(76, 52, 76, 108, 5), P.rect(100, 72, 16, 16, 3, C["yellow"], 4),
    ]


def _wheel(x, y, r):
    return [P.circle(x, y, r, C["black"]), P.circle(x, y, r * 0.45, C["grey"], 4)]


def veh_kickboard():
    return [
        P.limb([(114, 118), (128, 20)], 10, C["grey_dk"]),
        P.line(110, 20, 146, 20, 12),
        P.rect(20, 112, 104, 14, 6, C["teal"]),
    ] + _wheel(30, 130, 12) + _wheel(118, 130, 12)


def veh_skateboard():
    return [
        P.path("M8,70 Q10,86 30,88 L130,88 Q150,86 152,70 L138,76 L22,76Z", C["purple"]),
    ] + _wheel(40, 104, 14) + _wheel(120, 104, 14)


def veh_unicycle():
    return [P.limb([(80, 28), (80, 110)], 10, C["grey_dk"]),
            P.rect(56, 16, 48, 18, 9, C["red"])] + _wheel(80, 114, 36)


def veh_bicycle():
    return _wheel(36, 108, 30) + _wheel(124, 108, 30) + [
        P.pline([(36, 108), (66, 60), (112, 60), (124, 108)], 6, C["red"]),
        P.pline([(66, 60), (80, 108), (112, 60)], 6, C["red"]),
        P.line(112, 60, 108, 36, 6), P.line(98, 36, 118, 36, 7),
        P.rect(52, 48, 28, 10, 5, C["black"], 4),
    ]


def veh_scooter():
    return [
        P.path("M30,100 Q20,62 56,62 L88,62 L88,96 L118,96 L120,40 L136,40 L136,110 "
               "L30,110Z", C["sky"]),
        P.rect(40, 52, 44, 12, 6, C["black"]), P.line(128, 40, 128, 20, 6),
        P.line(116, 20, 144, 20, 8),
    ] + _wheel(40, 118, 18) + _wheel(128, 118, 18)


def veh_motorbike():
    return _wheel(34, 112, 26) + _wheel(126, 112, 26) + [
        P.path("M34,112 L60,74 L112,74 L126,112 L92,100 L60,104Z", C["red"]),
        P.path("M56,74 Q70,54 100,60 L104,74Z", C["black"]),
        P.line(108, 74, 118, 44, 6), P.line(108, 44, 132, 44, 8),
        P.circle(132, 64, 8, C["yellow"], 4),
    ]


def _car(body, win, roof_item=None):
    out = [
        P.path("M8,112 L8,84 Q10,70 30,68 L46,42 Q50,36 60,36 L106,36 Q116,36 122,46 L134,68 "
               "Q152,72 152,88 L152,112Z", body),
        P.path("M54,46 L76,46 L76,68 L42,68Z", win, 5),
        P.path("M86,46 L110,46 L122,68 L86,68Z", win, 5),
        P.rect(140, 84, 12, 10, 3, C["yellow"], 4),
    ]
    if roof_item:
        out.insert(0, roof_item)
    return out + _wheel(40, 114, 18) + _wheel(122, 114, 18)


def veh_taxi():
    sign = P.rect(66, 20, 32, 18, 4, C["white"])
    return _car(C["yellow"], C["sky"], sign) + [P.line(8, 90, 152, 90, 5, C["ink"])]


def veh_truck():
    return [
        P.rect(6, 30, 92, 82, 6, C["white"]),
        P.path("M98,54 L130,54 L152,82 L152,112 L98,112Z", C["blue"]),
        P.path("M106,62 L126,62 L142,82 L106,82Z", C["sky"], 5),
        P.line(6, 96, 98, 96, 5, C["blue"]),
    ] + _wheel(32, 116, 16) + _wheel(72, 116, 16) + _wheel(128, 116, 16)


def veh_train():
    return [
        P.path("M4,50 L100,50 Q156,56 156,100 L156,116 L4,116Z", C["white"]),
        P.path("M100,56 Q140,62 148,92 L118,92 Q108,70 100,66Z", C["navy"], 5),
        P.line(4, 100, 156, 100, 8, C["blue"]),
        P.rect(16, 62, 22, 22, 5, C["sky"], 4), P.rect(48, 62, 22, 22, 5, C["sky"], 4),
        P.line(0, 126, 160, 126, 6),
    ]


def veh_excavator():
    return [
        P.rect(10, 108, 92, 32, 16, C["black"]),
        P.circle(28, 124, 8, C["grey"], 4), P.circle(84, 124, 8, C["grey"], 4),
        P.rect(16, 60, 74, 50, 8, C["yellow"]), P.rect(24, 66, 30, 28, 4, C["sky"], 5),
        P.limb([(86, 74), (124, 30), (146, 76)], 14, C["yellow_dk"]),
        P.path("M134,76 L156,72 L152,104 L126,98Z", C["grey_dk"]),
    ]


def veh_sailboat():
    return [
        P.line(80, 10, 80, 110, 6),
        P.path("M86,16 L140,96 L86,96Z", C["white"]),
        P.path("M74,30 L30,96 L74,96Z", C["red"]),
        P.path("M10,104 L150,104 L128,140 L32,140Z", C["brown"]),
    ]


def veh_yacht():
    return [
        P.path("M4,94 L156,94 Q146,130 120,130 L30,130Z", C["white"]),
        P.path("M36,94 L48,68 L116,68 L138,94Z", C["white"]),
        P.path("M58,68 L66,50 L104,50 L116,68Z", C["white"]),
        P.line(20, 112, 144, 112, 6, C["blue"]),
        P.rect(60, 76, 48, 12, 4, C["navy"], 4),
    ]


def veh_cruise():
    return [
        P.path("M4,90 L156,90 L138,132 L22,132Z", C["navy"]),
        P.rect(20, 62, 118, 30, 4, C["white"]), P.rect(36, 38, 84, 26, 4, C["white"]),
        P.rect(96, 16, 18, 24, 4, C["red"]),
        *[P.circle(34 + 16 * i, 77, 4, C["sky"], 3) for i in range(7)],
    ]


def veh_warship():
    return [
        P.path("M2,92 L158,92 L140,124 L18,124Z", C["grey_dk"]),
        P.rect(50, 64, 54, 30, 4, C["grey"]), P.rect(64, 40, 26, 26, 4, C["grey"]),
        P.line(76, 40, 76, 14, 5),
        P.rect(112, 76, 24, 16, 4, C["grey"]), P.line(134, 80, 156, 72, 6),
        P.rect(20, 76, 22, 16, 4, C["grey"]), P.line(22, 80, 4, 72, 6),
    ]


def veh_submarine():
    return [
        P.path("M10,80 L0,60 L0,100Z", C["yellow_dk"], 5),
        P.rect(10, 56, 144, 52, 26, C["yellow"]),
        P.rect(70, 34, 40, 26, 8, C["yellow"]), P.stroke_path("M90,34 L90,16 L104,16", 6),
        *[P.circle(52 + 30 * i, 82, 9, C["sky"], 5) for i in range(3)],
    ]


def veh_balloon():
    return [
        P.line(58, 108, 68, 128, 4), P.line(102, 108, 92, 128, 4),
        P.rect(62, 124, 36, 26, 6, C["brown"]),
        P.path("M80,8 Q144,8 140,64 Q136,96 100,110 L60,110 Q24,96 20,64 Q16,8 80,8Z", C["red"]),
        P.path("M80,8 Q104,40 96,110 L64,110 Q56,40 80,8Z", C["yellow"], 5),
    ]


def veh_airliner():
    return [
        P.path("M70,70 L40,22 L58,22 L100,70Z", C["grey"]),
        P.path("M4,78 Q4,64 20,64 L136,64 Q158,68 158,82 Q150,96 136,96 L20,96 Q4,94 4,78Z",
               C["white"]),
        P.path("M20,64 L8,34 L24,34 L46,64Z", C["blue"]),
        P.path("M72,88 L44,136 L62,136 L104,88Z", C["grey"]),
        *[P.circle(60 + 14 * i, 76, 3.5, C["blue"], 0) for i in range(5)],
        P.path("M138,70 L150,74 L146,80 L136,78Z", C["navy"], 0),
    ]


def veh_heli():
    return [
        P.line(16, 20, 144, 20, 8), P.line(80, 20, 80, 44, 6),
        P.path("M4,66 L50,66 L50,80 L4,74Z", C["green_dk"]), P.rect(0, 56, 10, 24, 4,
                                                                     C["green_dk"]),
        P.path("M44,78 Q44,42 96,42 Q150,42 150,88 Q150,112 110,112 L70,112 Q44,112 44,78Z",
               C["green"]),
        P.path("M104,50 Q140,52 144,84 L104,84Z", C["sky"], 5),
        P.line(60, 128, 140, 128, 6), P.line(76, 112, 72, 128, 5), P.line(124, 112, 128, 128, 5),
    ]


def veh_fighter():
    return [
        P.path("M30,80 L4,50 L20,50 L52,76Z", C["grey_dk"]),
        P.path("M10,86 Q10,72 30,72 L120,72 Q158,78 158,82 Q158,86 120,92 L30,92 Q10,92 10,86Z",
               C["grey"]),
        P.path("M60,88 L40,140 L64,140 L100,88Z", C["grey_dk"]),
        P.path("M96,72 Q110,60 128,74Z", C["sky"], 5),
        P.poly([(10, 80), (0, 74), (0, 90)], C["orange"], 4),
    ]


def veh_stealth():
    return [
        P.path("M158,80 L60,16 L40,44 L6,60 L20,80 L6,100 L40,116 L60,144Z", C["black"]),
        P.path("M150,80 L118,66 L118,94Z", "#5b5366", 4),
        P.line(60, 40, 60, 120, 4, "#6a6274"),
    ]


# index, family, file stem, what it is, drawing
ITEMS = [
    (0, "fist", "item_fist_1", "맨주먹, bare fist", fist_bare),
    (1, "fist", "item_fist_2", "물주먹, water fist", fist_water),
    (2, "fist", "item_fist_3", "돌주먹, stone fist", fist_stone),
    (3, "fist", "item_fist_4", "불주먹, fire fist", fist_fire),
    (4, "food", "item_food_1", "막대사탕, lollipop", food_lollipop),
    (5, "food", "item_food_2", "당근, carrot", food_carrot),
    (6, "food", "item_food_3", "양송이버섯, mushroom", food_mushroom),
    (7, "food", "item_food_4", "수박바, watermelon ice bar", food_icebar),
    (8, "food", "item_food_5", "소시지, sausage", food_sausage),
    (9, "ball", "item_ball_1", "축구공, football", ball_soccer),
    (10, "ball", "item_ball_2", "농구공, basketball", ball_basket),
    (11, "ball", "item_ball_3", "당구공, billiard ball", ball_billiard),
    (12, "ball", "item_ball_4", "럭비공, rugby ball", ball_rugby),
    (13, "ball", "item_ball_5", "셔틀콕, shuttlecock", ball_shuttle),
    (14, "house", "item_house_1", "숟가락, spoon", house_spoon),
    (15, "house", "item_house_2", "뒤집개, spatula", house_spatula),
    (16, "food", "item_food_6", "호두, walnut", food_walnut),
    (17, "house", "item_house_3", "밀대, rolling pin", house_rollingpin),
    (18, "house", "item_house_4", "도마, cutting board", house_board),
    (19, "house", "item_house_5", "프라이팬, frying pan", house_pan),
    (20, "house", "item_house_6", "장미꽃, rose", house_rose),
    (21, "house", "item_house_7", "안전꼬깔, traffic cone", house_cone),
    (22, "house", "item_house_8", "볼트, bolt", house_bolt),
    (23, "house", "item_house_9", "너트, nut", house_nut),
    (24, "house", "item_house_10", "전구, light bulb", house_bulb),
    (25, "house", "item_house_11", "벽돌, brick", house_brick),
    (26, "house", "item_house_12", "책, book", house_book),
    (27, "house", "item_house_13", "대나무, bamboo", house_bamboo),
    (28, "house", "item_house_14", "뿅망치, squeaky toy hammer", house_squeaky),
    (29, "house", "item_house_15", "양동이, bucket", house_bucket),
    (30, "house", "item_house_16", "망치, hammer", house_hammer),
    (31, "house", "item_house_17", "몽키스패너, monkey wrench", house_wrench),
    (32, "house", "item_house_18", "전동드릴, power drill", house_drill),
    (33, "house", "item_house_19", "확성기, megaphone", house_megaphone),
    (34, "house", "item_house_20", "캐리어, trolley suitcase", house_trolley),
    (35, "house", "item_house_21", "서류가방, briefcase", house_briefcase),
    (36, "house", "item_house_22", "연료통, jerrycan", house_jerrycan),
    (37, "house", "item_house_23", "맥주잔, beer mug", house_beer),
    (38, "house", "item_house_24", "보드카, clear bottle", house_vodka),
    (39, "house", "item_house_25", "꼬냑, amber bottle", house_cognac),
    (40, "house", "item_house_26", "술통, wooden barrel", house_barrel),
    (41, "house", "item_house_27", "안전모, hard hat", house_hardhat),
    (42, "house", "item_house_28", "드럼통, oil drum", house_drum),
    (43, "house", "item_house_29", "텔레비전, television", house_tv),
    (44, "house", "item_house_30", "하이힐, high heel", house_heel),
    (45, "house", "item_house_31", "워커, combat boot", house_boot),
    (46, "house", "item_house_32", "핸들, steering wheel", house_wheel),
    (47, "house", "item_house_33", "타이어, tyre", house_tire),
    (48, "house", "item_house_34", "헬멧, motorbike helmet", house_helmet),
    (49, "food", "item_food_7", "참치, tuna", food_tuna),
    (50, "food", "item_food_8", "할로윈 호박, jack-o'-lantern", food_pumpkin),
    (51, "house", "item_house_35", "마이크, microphone", house_mic),
    (52, "house", "item_house_36", "파레트, paint palette", house_palette),
    (53, "house", "item_house_37", "통기타, acoustic guitar", house_guitar),
    (54, "house", "item_house_38", "일렉기타, electric guitar", house_eguitar),
    (55, "house", "item_house_39", "책상, desk", house_desk),
    (56, "house", "item_house_40", "피아노, piano", house_piano),
    (57, "house", "item_house_41", "경고표지판, warning sign", house_sign),
    (58, "house", "item_house_42", "의자, chair", house_chair),
    (59, "house", "item_house_43", "삽, shovel", house_shovel),
    (60, "house", "item_house_44", "리어카, hand cart", house_cart),
    (61, "house", "item_house_45", "곡괭이, pickaxe", house_pickaxe),
    (62, "house", "item_house_46", "돈, banknotes", house_money),
    (63, "weapon", "item_weapon_1", "활, bow", wep_bow),
    (64, "weapon", "item_weapon_2", "권총, pistol", wep_pistol),
    (65, "weapon", "item_weapon_3", "기관단총, submachine gun", wep_smg),
    (66, "weapon", "item_weapon_4", "샷건, shotgun", wep_shotgun),
    (67, "weapon", "item_weapon_5", "저격소총, sniper rifle", wep_sniper),
    (68, "weapon", "item_weapon_6", "바주카포, bazooka", wep_bazooka),
    (69, "weapon", "item_weapon_7", "폭탄, round bomb", wep_bomb),
    (70, "weapon", "item_weapon_8", "탄알집, magazine", wep_magazine),
    (71, "weapon", "item_weapon_9", "개머리판, rifle stock", wep_stock),
    (72, "weapon", "item_weapon_10", "홀로스코프, gun sight", wep_scope),
    (73, "weapon", "item_weapon_11", "보통탄, bullet", wep_bullet),
    (74, "weapon", "item_weapon_12", "산탄총알, shotgun shell", wep_shell),
    (75, "weapon", "item_weapon_13", "연막탄, smoke grenade", wep_smoke),
    (76, "weapon", "item_weapon_14", "수류탄, hand grenade", wep_grenade),
    (77, "weapon", "item_weapon_15", "화염병, fire bottle", wep_molotov),
    (78, "weapon", "item_weapon_16", "다이너마이트, dynamite", wep_dynamite),
    (79, "weapon", "item_weapon_17", "폭격탄, aerial bomb", wep_aerialbomb),
    (80, "vehicle", "item_vehicle_1", "킥보드, kick scooter", veh_kickboard),
    (81, "vehicle", "item_vehicle_2", "스케이트보드, skateboard", veh_skateboard),
    (82, "vehicle", "item_vehicle_3", "외발자전거, unicycle", veh_unicycle),
    (83, "vehicle", "item_vehicle_4", "자전거, bicycle", veh_bicycle),
    (84, "vehicle", "item_vehicle_5", "스쿠터, motor scooter", veh_scooter),
    (85, "vehicle", "item_vehicle_6", "오토바이, motorbike", veh_motorbike),
    (86, "vehicle", "item_vehicle_7", "택시, taxi", veh_taxi),
    (87, "vehicle", "item_vehicle_8", "트럭, lorry", veh_truck),
    (88, "vehicle", "item_vehicle_9", "고속열차, high-speed train", veh_train),
    (89, "vehicle", "item_vehicle_10", "포크레인, excavator", veh_excavator),
    (90, "vehicle", "item_vehicle_11", "돛단배, sailing boat", veh_sailboat),
    (91, "vehicle", "item_vehicle_12", "요트, motor yacht", veh_yacht),
    (92, "vehicle", "item_vehicle_13", "크루즈, cruise ship", veh_cruise),
    (93, "vehicle", "item_vehicle_14", "군함, warship", veh_warship),
    (94, "vehicle", "item_vehicle_15", "잠수함, submarine", veh_submarine),
    (95, "vehicle", "item_vehicle_16", "열기구, hot-air balloon", veh_balloon),
    (96, "vehicle", "item_vehicle_17", "여객기, airliner", veh_airliner),
    (97, "vehicle", "item_vehicle_18", "헬리콥터, helicopter", veh_heli),
    (98, "vehicle", "item_vehicle_19", "전투기, fighter jet", veh_fighter),
    (99, "vehicle", "item_vehicle_20", "스텔스, stealth plane", veh_stealth),
]
