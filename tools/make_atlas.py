#!/usr/bin/env python3
"""Writes assets/Atlas/UI.json, the recipes of the game's procedural sprites.

The JSON file is the asset the game reads; this script is where its recipes are authored, because
some of them are computed (the medal colours from bronze to gold, the magnet's curve, the CEO
faces). Run it after editing and commit both files:  python3 tools/make_atlas.py
The recipe keys are described in engine/assets/ATLAS.md.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Atlas", "UI.json")

PALETTE = {
    "gold": "#FFD34D", "goldDeep": "#F2B320", "goldDark": "#5A3B00",
    "diamondLight": "#A8F3FF", "diamond": "#5CE1FF", "diamondDeep": "#23B4E0", "diamondDark": "#0B4F6C",
    "green": "#3CB371", "greenPressed": "#2E8B57", "greenDark": "#1F6B43",
    "orange": "#FFB83D", "orangeDeep": "#F29B1D", "orangeDark": "#8A4B00",
    "panel": "#FFF8E7", "panelEdge": "#E3CFA6", "band": "#F4A640", "bandDeep": "#E08A22",
    "textDark": "#3A2A1A", "white": "#FFFFFF", "red": "#E53935", "redDark": "#8E1B18",
    "wood": "#A0582C", "woodDeep": "#7A3E1C", "woodDark": "#3F1F0C",
    "steel": "#B8C2CC", "steelDark": "#4F5B66", "shade": "#00000033", "shine": "#FFFFFF66",
}


def lerp_hex(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def tile(color, color2, edge):
    """The rounded square every upgrade and function icon sits on."""
    return {"shape": "roundrect", "box": [0.05, 0.05, 0.95, 0.95], "radius": 18,
            "color": color, "color2": color2, "outline": edge, "outlineWidth": 3}


def disc(color, color2, edge):
    return {"shape": "circle", "box": [0.05, 0.05, 0.95, 0.95], "color": color, "color2": color2,
            "outline": edge, "outlineWidth": 3}


def coin_layers(box, glyph=True):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    inner = [x0 + w * 0.16, y0 + h * 0.16, x1 - w * 0.16, y1 - h * 0.16]
    layers = [
        {"shape": "circle", "box": box, "color": "gold", "color2": "goldDeep", "outline": "goldDark",
         "outlineWidth": max(2, round(4 * w))},
        {"shape": "ring", "box": inner, "width": max(1.5, 3 * w), "color": "#E0A000", "opacity": 0.8},
        {"shape": "circle", "box": [x0 + w * 0.22, y0 + h * 0.12, x0 + w * 0.5, y0 + h * 0.3],
         "color": "shine"},
    ]
    if glyph:
        layers.append({"shape": "text", "text": "$", "box": [x0 + w * 0.3, y0 + h * 0.26, x1 - w * 0.3, y1 - h * 0.26],
                       "color": "goldDark", "weight": 0.2})
    return layers


def clock_layers(face_box, rim):
    x0, y0, x1, y1 = face_box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return [
        {"shape": "circle", "box": face_box, "color": "white", "outline": rim, "outlineWidth": 5},
        {"shape": "stroke", "points": [[cx, cy], [cx, y0 + (y1 - y0) * 0.24]], "width": 5, "color": "textDark"},
        {"shape": "stroke", "points": [[cx, cy], [x0 + (x1 - x0) * 0.72, cy + (y1 - y0) * 0.1]], "width": 5,
         "color": "textDark"},
        {"shape": "circle", "box": [cx - 0.04, cy - 0.04, cx + 0.04, cy + 0.04], "color": rim},
    ]


def u_points(x0, x1, y_end, y_bend, opening_up=True):
    """A U as a polyline through the middle of its bar: legs from y_end to y_bend, then a half
    circle between them (below the legs when the U opens upward, above otherwise)."""
    cx, r = (x0 + x1) / 2, (x1 - x0) / 2
    pts = [[x0, y_end], [x0, y_bend]]
    for i in range(1, 18):
        a = math.pi * i / 18.0
        dy = r * math.sin(a) * (1 if opening_up else -1)
        pts.append([round(cx - r * math.cos(a), 4), round(y_bend + dy, 4)])
    pts += [[x1, y_bend], [x1, y_end]]
    return pts


def magnet_points():
    return u_points(0.26, 0.74, 0.18, 0.56)


def gold_bars():
    bar = lambda x0, y0, x1, y1: {"shape": "polygon", "box": [x0, y0, x1, y1],
                                 "points": [[0.14, 0], [0.86, 0], [1, 1], [0, 1]],
                                 "color": "gold", "color2": "goldDeep", "outline": "goldDark", "outlineWidth": 3}
    shine = lambda x0, y0, x1, y1: {"shape": "polygon", "box": [x0, y0, x1, y1],
                                   "points": [[0.2, 0.18], [0.8, 0.18], [0.84, 0.36], [0.16, 0.36]], "color": "shine"}
    return [bar(0.06, 0.58, 0.5, 0.86), bar(0.5, 0.58, 0.94, 0.86), bar(0.28, 0.32, 0.72, 0.6),
            shine(0.06, 0.58, 0.5, 0.86), shine(0.5, 0.58, 0.94, 0.86), shine(0.28, 0.32, 0.72, 0.6)]


sprites = {}

# ---------------------------------------------------------------- currencies and rewards
sprites["coin_02"] = {"shadow": True, "layers": coin_layers([0.08, 0.08, 0.92, 0.92])}
sprites["coin"] = {"like": "coin_02"}
# The free-cash offer: a stack of coins with one standing in front.
stack = []
for y in (0.66, 0.54, 0.42):
    stack.append({"shape": "circle", "box": [0.06, y, 0.58, y + 0.24], "color": "gold", "color2": "goldDeep",
                  "outline": "goldDark", "outlineWidth": 3})
sprites["coin_34"] = {"shadow": True, "layers": stack + coin_layers([0.36, 0.2, 0.94, 0.78])}
sprites["diamond_11"] = {"shadow": True, "layers": [
    {"shape": "gem", "box": [0.06, 0.14, 0.94, 0.88], "color": "diamondLight", "color2": "diamondDeep",
     "outline": "diamondDark", "outlineWidth": 4},
    {"shape": "stroke", "box": [0.06, 0.14, 0.94, 0.88], "width": 2.5, "color": "diamondDark", "opacity": 0.55,
     "points": [[0.03, 0.34], [0.97, 0.34]]},
    {"shape": "stroke", "box": [0.06, 0.14, 0.94, 0.88], "width": 2.5, "color": "diamondDark", "opacity": 0.55,
     "points": [[0.26, 0.03], [0.36, 0.34], [0.5, 0.96], [0.64, 0.34], [0.74, 0.03]]},
    {"shape": "stroke", "box": [0.06, 0.14, 0.94, 0.88], "width": 2.5, "color": "diamondDark", "opacity": 0.55,
     "points": [[0.36, 0.34], [0.5, 0.03], [0.64, 0.34]]},
    {"shape": "polygon", "box": [0.06, 0.14, 0.94, 0.88], "color": "#FFFFFF80",
     "points": [[0.25, 0.04], [0.47, 0.04], [0.35, 0.31], [0.06, 0.31]]},
]}
sprites["diamond"] = {"like": "diamond_11"}
sprites["energy"] = {"shadow": True, "layers": [
    {"shape": "bolt", "box": [0.16, 0.04, 0.84, 0.96], "color": "#FFF176", "color2": "#FFB300",
     "outline": "#7A4A00", "outlineWidth": 4},
]}
sprites["Bonus_5B"] = {"shadow": True, "layers": [
    {"shape": "stroke", "points": magnet_points(), "width": 24, "color": "red", "color2": "#B71C1C",
     "outline": "redDark", "outlineWidth": 3},
    {"shape": "stroke", "points": magnet_points(), "width": 24, "color": "#ECEFF1", "color2": "steel",
     "outline": "steelDark", "outlineWidth": 3, "clip": {"shape": "rect", "box": [0, 0, 1, 0.34]}},
]}
sprites["chest_16"] = {"shadow": True, "layers": [
    {"shape": "roundrect", "box": [0.08, 0.42, 0.92, 0.9], "radius": 6, "color": "wood", "color2": "woodDeep",
     "outline": "woodDark", "outlineWidth": 3},
    {"shape": "roundrect", "box": [0.08, 0.16, 0.92, 0.48], "radius": 12, "color": "#B96A3A", "color2": "wood",
     "outline": "woodDark", "outlineWidth": 3},
    {"shape": "rect", "box": [0.2, 0.16, 0.3, 0.9], "color": "gold", "color2": "goldDeep"},
    {"shape": "rect", "box": [0.7, 0.16, 0.8, 0.9], "color": "gold", "color2": "goldDeep"},
    {"shape": "rect", "box": [0.08, 0.445, 0.92, 0.475], "color": "woodDark"},
    {"shape": "roundrect", "box": [0.4, 0.36, 0.6, 0.6], "radius": 4, "color": "gold", "outline": "goldDark",
     "outlineWidth": 2.5},
    {"shape": "circle", "box": [0.47, 0.43, 0.53, 0.49], "color": "goldDark"},
    {"shape": "rect", "box": [0.485, 0.47, 0.515, 0.54], "color": "goldDark"},
]}
sprites["chest"] = {"like": "chest_16"}
sprites["Upgrade_MineralTreasure"] = {"shadow": True, "layers": gold_bars()}
sprites["tip!03"] = {"shadow": True, "layers": [disc("orange", "orangeDeep", "orangeDark")],
                     "glyph": "!", "glyphColor": "white", "glyphOutline": "orangeDark", "glyphOutlineWidth": 2.5,
                     "glyphBox": [0.3, 0.2, 0.7, 0.8]}
sprites["tip"] = {"like": "tip!03"}
sprites["iconNews"] = {"shadow": True, "layers": [
    {"shape": "roundrect", "box": [0.12, 0.1, 0.88, 0.9], "radius": 8, "color": "#FAFAFA", "color2": "#E3E7EA",
     "outline": "#455A64", "outlineWidth": 3},
    {"shape": "rect", "box": [0.22, 0.2, 0.78, 0.34], "color": "#455A64"},
    {"shape": "rect", "box": [0.22, 0.42, 0.46, 0.62], "color": "#90A4AE"},
    {"shape": "stroke", "points": [[0.54, 0.45], [0.77, 0.45]], "width": 4, "color": "#78909C"},
    {"shape": "stroke", "points": [[0.54, 0.53], [0.77, 0.53]], "width": 4, "color": "#78909C"},
    {"shape": "stroke", "points": [[0.54, 0.61], [0.77, 0.61]], "width": 4, "color": "#78909C"},
    {"shape": "stroke", "points": [[0.23, 0.71], [0.77, 0.71]], "width": 4, "color": "#78909C"},
    {"shape": "stroke", "points": [[0.23, 0.79], [0.65, 0.79]], "width": 4, "color": "#78909C"},
]}
sprites["news"] = {"like": "iconNews"}

# ---------------------------------------------------------------- ranking medals, bronze to gold
BRONZE, BRONZE_DARK, BRONZE_LIGHT = "#B8733A", "#5A3212", "#E0A47A"
GOLD, GOLD_DARK, GOLD_LIGHT = "#FFD34D", "#7A5200", "#FFF1A8"
for i in range(1, 11):
    t = (i - 1) / 9.0
    grow = 0.08 * (1 - t)  # later medals are bigger
    x0, y0, x1, y1 = 0.12 + grow, 0.04 + grow * 0.6, 0.88 - grow, 0.8 - grow * 1.4
    ribbon = "#3A6FD8" if i < 10 else "#E53935"
    ribbon_dark = "#1F3F8A" if i < 10 else "#8E1B18"
    metal = lerp_hex(BRONZE, GOLD, t)
    sprites["ranking%d" % i] = {
        "shadow": True,
        "colors": {"metal": metal, "metalDark": lerp_hex(BRONZE_DARK, GOLD_DARK, t),
                   "metalLight": lerp_hex(BRONZE_LIGHT, GOLD_LIGHT, t), "ribbon": ribbon, "ribbonDark": ribbon_dark},
        "layers": [
            {"shape": "polygon", "box": [0.22, 0.5, 0.5, 0.98], "points": [[0.2, 0], [1, 0], [0.8, 1], [0.45, 0.8], [0, 1]],
             "color": "ribbon", "outline": "ribbonDark", "outlineWidth": 2.5},
            {"shape": "polygon", "box": [0.5, 0.5, 0.78, 0.98], "points": [[0, 0], [0.8, 0], [1, 1], [0.55, 0.8], [0.2, 1]],
             "color": "ribbon", "outline": "ribbonDark", "outlineWidth": 2.5},
            {"shape": "circle", "box": [x0, y0, x1, y1], "color": "metalLight", "color2": "metal",
             "outline": "metalDark", "outlineWidth": 4},
            {"shape": "ring", "box": [x0 + 0.07, y0 + 0.07, x1 - 0.07, y1 - 0.07], "width": 3, "color": "metalDark",
             "opacity": 0.45},
        ],
        "glyph": str(i), "glyphColor": "white", "glyphOutline": "metalDark", "glyphOutlineWidth": 2.5,
        "glyphBox": [x0 + 0.16, y0 + 0.2, x1 - 0.16, y1 - 0.2],
    }

# ---------------------------------------------------------------- upgrade kinds
sprites["Upgrade_WeaponDamage"] = {"shadow": True, "layers": [
    tile("#F0705E", "#C9412F", "#7A1F14"),
    {"shape": "star", "box": [0.14, 0.14, 0.86, 0.86], "count": 9, "inner": 0.55, "color": "#FFF176",
     "color2": "#FF9800", "outline": "#7A1F14", "outlineWidth": 3},
    {"shape": "star", "box": [0.34, 0.34, 0.66, 0.66], "count": 7, "inner": 0.55, "color": "white", "opacity": 0.85},
]}
sprites["Upgrade_AttackSpeed"] = {"shadow": True, "layers": [
    tile("#5AA2F0", "#2F6FC4", "#173B73"),
    {"shape": "chevron", "box": [0.18, 0.24, 0.5, 0.76], "width": 12, "color": "white", "outline": "#173B73",
     "outlineWidth": 2.5, "outlineOutside": True},
    {"shape": "chevron", "box": [0.46, 0.24, 0.78, 0.76], "width": 12, "color": "white", "outline": "#173B73",
     "outlineWidth": 2.5, "outlineOutside": True},
]}
sprites["Upgrade_SputteringRange"] = {"shadow": True, "layers": [
    tile("#A47AE6", "#6E45B8", "#3A1F6B"),
    {"shape": "ring", "box": [0.14, 0.14, 0.86, 0.86], "width": 7, "color": "white", "opacity": 0.55},
    {"shape": "ring", "box": [0.27, 0.27, 0.73, 0.73], "width": 7, "color": "white", "opacity": 0.8},
    {"shape": "circle", "box": [0.4, 0.4, 0.6, 0.6], "color": "#FFD34D", "outline": "#3A1F6B", "outlineWidth": 2.5},
]}
sprites["Upgrade_AttackIncome"] = {"shadow": True, "layers": [
    tile("#5CCB8C", "#2E9E60", "#1F5F3B")] + coin_layers([0.18, 0.18, 0.82, 0.82]) + [
    {"shape": "circle", "box": [0.6, 0.58, 0.9, 0.88], "color": "white", "outline": "#1F5F3B", "outlineWidth": 2.5},
    {"shape": "plus", "box": [0.66, 0.64, 0.84, 0.82], "width": 4.5, "color": "#2E9E60"},
]}
sprites["Upgrade_AutoCollectTime"] = {"shadow": True, "layers": [
    tile("#4DC4B5", "#1E8C7E", "#0E4A43")] + clock_layers([0.14, 0.12, 0.8, 0.78], "#0E4A43") +
    coin_layers([0.56, 0.56, 0.9, 0.9], glyph=False)}
sprites["Upgrade_BoostTime"] = {"shadow": True, "layers": [
    tile("#FFB562", "#E57C12", "#7A3A00")] + clock_layers([0.14, 0.12, 0.8, 0.78], "#7A3A00") + [
    {"shape": "bolt", "box": [0.6, 0.5, 0.9, 0.92], "color": "#FFF176", "color2": "#FFB300", "outline": "#7A3A00",
     "outlineWidth": 2.5}]}
sprites["Upgrade_FreeCash"] = {"shadow": True, "layers": [
    tile("#FFE082", "#F4B400", "#6B4A00"),
    {"shape": "roundrect", "box": [0.12, 0.3, 0.88, 0.7], "radius": 6, "color": "#7BD88F", "color2": "#3CB371",
     "outline": "#1F6B43", "outlineWidth": 3, "rotate": -12},
    {"shape": "ring", "box": [0.38, 0.36, 0.62, 0.64], "width": 3, "color": "#1F6B43", "rotate": -12},
    {"shape": "text", "text": "$", "box": [0.43, 0.39, 0.57, 0.61], "color": "#1F6B43", "weight": 0.22},
]}

# ---------------------------------------------------------------- function and guide icons
sprites["icon_upgrade"] = {"shadow": True, "layers": [
    disc("#5CCB8C", "#2E9E60", "#1F5F3B"),
    {"shape": "arrow", "box": [0.22, 0.16, 0.78, 0.84], "rotate": -90, "color": "white", "outline": "#1F5F3B",
     "outlineWidth": 2.5, "outlineOutside": True}]}
sprites["icon_research"] = {"shadow": True, "layers": [
    disc("#5AA2F0", "#2F6FC4", "#173B73"),
    {"shape": "gear", "box": [0.18, 0.18, 0.82, 0.82], "count": 8, "inner": 0.24, "color": "white",
     "outline": "#173B73", "outlineWidth": 2.5},
    {"shape": "circle", "box": [0.4, 0.4, 0.6, 0.6], "color": "#2F6FC4"}]}
sprites["icon_achievement"] = {"shadow": True, "layers": [
    disc("#A47AE6", "#6E45B8", "#3A1F6B"),
    {"shape": "polygon", "box": [0.26, 0.2, 0.74, 0.62], "points": [[0, 0], [1, 0], [0.9, 0.6], [0.6, 1], [0.4, 1], [0.1, 0.6]],
     "color": "gold", "color2": "goldDeep", "outline": "goldDark", "outlineWidth": 2.5},
    {"shape": "rect", "box": [0.46, 0.6, 0.54, 0.72], "color": "goldDeep"},
    {"shape": "roundrect", "box": [0.32, 0.7, 0.68, 0.8], "radius": 3, "color": "gold", "outline": "goldDark",
     "outlineWidth": 2},
    {"shape": "star", "box": [0.4, 0.28, 0.6, 0.48], "color": "white"}]}
sprites["icon_mission"] = {"shadow": True, "layers": [
    disc("#FFB562", "#E57C12", "#7A3A00"),
    {"shape": "roundrect", "box": [0.26, 0.18, 0.74, 0.84], "radius": 6, "color": "white", "outline": "#7A3A00",
     "outlineWidth": 2.5},
    {"shape": "stroke", "points": [[0.33, 0.38], [0.38, 0.43], [0.45, 0.33]], "width": 4, "color": "#2E9E60"},
    {"shape": "stroke", "points": [[0.5, 0.38], [0.66, 0.38]], "width": 4, "color": "#90A4AE"},
    {"shape": "stroke", "points": [[0.33, 0.58], [0.38, 0.63], [0.45, 0.53]], "width": 4, "color": "#2E9E60"},
    {"shape": "stroke", "points": [[0.5, 0.58], [0.66, 0.58]], "width": 4, "color": "#90A4AE"},
    {"shape": "stroke", "points": [[0.34, 0.74], [0.66, 0.74]], "width": 4, "color": "#90A4AE"}]}
# The statistics: a bar chart on a blue disc.
sprites["icon_stats"] = {"shadow": True, "layers": [
    disc("#7EC8F2", "#3F9AD8", "#1B4F72"),
    {"shape": "rect", "box": [0.26, 0.52, 0.38, 0.74], "color": "white", "outline": "#1B4F72", "outlineWidth": 2},
    {"shape": "rect", "box": [0.44, 0.36, 0.56, 0.74], "color": "#FFD34D", "outline": "#1B4F72", "outlineWidth": 2},
    {"shape": "rect", "box": [0.62, 0.24, 0.74, 0.74], "color": "#3CB371", "outline": "#1B4F72", "outlineWidth": 2},
    {"shape": "stroke", "points": [[0.22, 0.78], [0.78, 0.78]], "width": 4, "color": "#1B4F72"}]}
sprites["icon_farm"] = {"shadow": True, "layers": [
    disc("#7EC8F2", "#3F9AD8", "#1B4F72"),
    {"shape": "rect", "box": [0.32, 0.22, 0.68, 0.82], "color": "#D9C7A3", "outline": "#6B5A3A", "outlineWidth": 2.5},
    {"shape": "rect", "box": [0.38, 0.3, 0.46, 0.38], "color": "#1B4F72"},
    {"shape": "rect", "box": [0.54, 0.3, 0.62, 0.38], "color": "#1B4F72"},
    {"shape": "rect", "box": [0.38, 0.46, 0.46, 0.54], "color": "#1B4F72"},
    {"shape": "rect", "box": [0.54, 0.46, 0.62, 0.54], "color": "#1B4F72"},
    {"shape": "rect", "box": [0.44, 0.64, 0.56, 0.82], "color": "#8B5A2B"}]}
sprites["icon_shop"] = {"shadow": True, "layers": [
    disc("#F0705E", "#C9412F", "#7A1F14"),
    {"shape": "arc", "box": [0.36, 0.16, 0.64, 0.44], "from": 270, "to": 450, "width": 5, "color": "white"},
    {"shape": "polygon", "box": [0.24, 0.32, 0.76, 0.82], "points": [[0.08, 0], [0.92, 0], [1, 1], [0, 1]],
     "color": "white", "outline": "#7A1F14", "outlineWidth": 2.5},
    {"shape": "text", "text": "$", "box": [0.42, 0.44, 0.58, 0.74], "color": "#C9412F", "weight": 0.22}]}
sprites["icon_golditem"] = {"shadow": True, "layers": [disc("#FFE9A8", "#F4C542", "#6B4A00")] + gold_bars()}
sprites["icon_spin"] = {"shadow": True, "layers": [
    disc("#FFB562", "#E57C12", "#7A3A00"),
    {"shape": "circle", "box": [0.16, 0.16, 0.84, 0.84], "color": "white", "outline": "#7A3A00", "outlineWidth": 3},
    {"shape": "polygon", "box": [0.16, 0.16, 0.84, 0.84], "points": [[0.5, 0.5], [0.5, 0.02], [0.84, 0.16]], "color": "#F0705E",
     "clip": {"shape": "circle", "box": [0.19, 0.19, 0.81, 0.81]}},
    {"shape": "polygon", "box": [0.16, 0.16, 0.84, 0.84], "points": [[0.5, 0.5], [0.98, 0.5], [0.84, 0.84]], "color": "#5AA2F0",
     "clip": {"shape": "circle", "box": [0.19, 0.19, 0.81, 0.81]}},
    {"shape": "polygon", "box": [0.16, 0.16, 0.84, 0.84], "points": [[0.5, 0.5], [0.5, 0.98], [0.16, 0.84]], "color": "#5CCB8C",
     "clip": {"shape": "circle", "box": [0.19, 0.19, 0.81, 0.81]}},
    {"shape": "polygon", "box": [0.16, 0.16, 0.84, 0.84], "points": [[0.5, 0.5], [0.02, 0.5], [0.16, 0.16]], "color": "#FFD34D",
     "clip": {"shape": "circle", "box": [0.19, 0.19, 0.81, 0.81]}},
    {"shape": "circle", "box": [0.42, 0.42, 0.58, 0.58], "color": "#7A3A00"},
    {"shape": "triangle", "box": [0.42, 0.04, 0.58, 0.22], "rotate": 180, "color": "red", "outline": "redDark",
     "outlineWidth": 2}]}
sprites["icon_ceo"] = {"like": "CEO_01"}
sprites["icon_newfloor"] = {"shadow": True, "layers": [
    disc("#5CCB8C", "#2E9E60", "#1F5F3B"),
    {"shape": "rect", "box": [0.3, 0.46, 0.7, 0.82], "color": "#D9C7A3", "outline": "#6B5A3A", "outlineWidth": 2.5},
    {"shape": "arrow", "box": [0.32, 0.12, 0.68, 0.48], "rotate": -90, "color": "white", "outline": "#1F5F3B",
     "outlineWidth": 2, "outlineOutside": True}]}
sprites["icon_ad"] = {"shadow": True, "layers": [
    {"shape": "roundrect", "box": [0.08, 0.2, 0.92, 0.8], "radius": 12, "color": "#5AA2F0", "color2": "#2F6FC4",
     "outline": "#173B73", "outlineWidth": 3},
    {"shape": "triangle", "box": [0.38, 0.32, 0.66, 0.68], "rotate": 90, "radius": 2, "color": "white"}]}
sprites["icon_x2"] = {"shadow": True, "layers": [disc("#FFB562", "#E57C12", "#7A3A00")],
                      "glyph": "x2", "glyphColor": "white", "glyphOutline": "#7A3A00", "glyphBox": [0.2, 0.28, 0.8, 0.72]}
sprites["icon_timewarp"] = {"shadow": True, "layers": [
    disc("#5AA2F0", "#2F6FC4", "#173B73")] + clock_layers([0.2, 0.2, 0.8, 0.8], "#173B73") + [
    {"shape": "arc", "box": [0.1, 0.1, 0.9, 0.9], "from": 20, "to": 300, "width": 5, "color": "white"},
    {"shape": "triangle", "box": [0.5, 0.06, 0.66, 0.24], "rotate": 90, "color": "white"}]}
for guide in ("Upgrade", "Research", "Achievement", "Mission", "Farm", "Shop", "GoldItem", "Spin"):
    sprites["guide_" + guide] = {"like": "icon_" + guide.lower()}

# ---------------------------------------------------------------- CEO portraits
# Flat busts in a round frame: (background, suit, skin, hair colour, hair style, extra).
CEOS = [
    ("#7EC8F2", "#2F3E56", "#F2C29B", "#3B2A1E", "short", "tie"),
    ("#F4A640", "#6E3B7A", "#E8B48A", "#1E1E1E", "long", "necklace"),
    ("#8FD694", "#37474F", "#C68863", "#111111", "bald", "glasses"),
    ("#F28B82", "#1B3A5C", "#F5D0B0", "#D8A13A", "bun", "tie"),
    ("#B39DDB", "#4E342E", "#8D5A3B", "#2B1B12", "curly", "beard"),
    ("#FFD54F", "#263238", "#F2C29B", "#9E9E9E", "short", "glasses"),
    ("#80CBC4", "#AD1457", "#E0A27A", "#5D2E0C", "long", "glasses"),
    ("#90A4AE", "#1A237E", "#F5D0B0", "#C0392B", "spiky", "tie"),
    ("#FFAB91", "#004D40", "#B0764E", "#3E2723", "bun", "necklace"),
    ("#C5E1A5", "#3E2723", "#F2C29B", "#ECEFF1", "bald", "beard"),
]
FRAME = {"shape": "circle", "box": [0.08, 0.08, 0.92, 0.92]}


def ceo_layers(bg, suit, skin, hair, style, extra):
    clip = dict(FRAME)
    L = [{"shape": "circle", "box": FRAME["box"], "color": bg, "color2": lerp_hex(bg, "#000000", 0.18),
          "outline": "#FFFFFF", "outlineWidth": 4}]
    if style == "long":
        L.append({"shape": "roundrect", "box": [0.26, 0.2, 0.74, 0.72], "radius": 22, "color": hair, "clip": clip})
    L += [
        {"shape": "circle", "box": [0.16, 0.66, 0.84, 1.2], "color": suit, "clip": clip},
        {"shape": "polygon", "box": [0.4, 0.64, 0.6, 0.86], "points": [[0, 0], [1, 0], [0.5, 1]], "color": "#FFFFFF",
         "clip": clip},
        {"shape": "rect", "box": [0.44, 0.56, 0.56, 0.68], "color": skin},
        {"shape": "circle", "box": [0.3, 0.24, 0.7, 0.64], "color": skin},
    ]
    if style == "short":
        L.append({"shape": "circle", "box": [0.29, 0.2, 0.71, 0.5], "color": hair,
                  "clip": {"shape": "rect", "box": [0, 0, 1, 0.38]}})
    elif style == "long":
        L.append({"shape": "circle", "box": [0.28, 0.2, 0.72, 0.52], "color": hair,
                  "clip": {"shape": "rect", "box": [0, 0, 1, 0.36]}})
    elif style == "bun":
        L.append({"shape": "circle", "box": [0.4, 0.12, 0.6, 0.3], "color": hair})
        L.append({"shape": "circle", "box": [0.29, 0.21, 0.71, 0.5], "color": hair,
                  "clip": {"shape": "rect", "box": [0, 0, 1, 0.36]}})
    elif style == "curly":
        for cx in (0.34, 0.44, 0.56, 0.66):
            L.append({"shape": "circle", "box": [cx - 0.09, 0.18, cx + 0.09, 0.36], "color": hair})
    elif style == "spiky":
        L.append({"shape": "polygon", "box": [0.28, 0.14, 0.72, 0.4],
                  "points": [[0, 1], [0.1, 0.2], [0.28, 0.55], [0.42, 0], [0.58, 0.5], [0.74, 0.05], [0.86, 0.55], [1, 0.25], [1, 1]],
                  "color": hair})
    elif style == "bald":
        L.append({"shape": "circle", "box": [0.27, 0.38, 0.33, 0.5], "color": hair})
        L.append({"shape": "circle", "box": [0.67, 0.38, 0.73, 0.5], "color": hair})
    # Face: eyes and a smile.
    L += [
        {"shape": "circle", "box": [0.39, 0.4, 0.45, 0.46], "color": "#2B2B33"},
        {"shape": "circle", "box": [0.55, 0.4, 0.61, 0.46], "color": "#2B2B33"},
        {"shape": "arc", "box": [0.42, 0.44, 0.58, 0.58], "from": 120, "to": 240, "width": 2.5, "color": "#6B3A2A"},
    ]
    if extra == "tie":
        L.append({"shape": "polygon", "box": [0.46, 0.66, 0.54, 0.86], "points": [[0.2, 0], [0.8, 0], [1, 0.8], [0.5, 1], [0, 0.8]],
                  "color": "#E53935", "clip": clip})
    elif extra == "glasses":
        L += [{"shape": "ring", "box": [0.35, 0.37, 0.48, 0.49], "width": 2.5, "color": "#263238"},
              {"shape": "ring", "box": [0.52, 0.37, 0.65, 0.49], "width": 2.5, "color": "#263238"},
              {"shape": "stroke", "points": [[0.48, 0.42], [0.52, 0.42]], "width": 2.5, "color": "#263238"}]
    elif extra == "beard":
        L.append({"shape": "circle", "box": [0.32, 0.4, 0.68, 0.68], "color": hair,
                  "clip": {"shape": "rect", "box": [0, 0.52, 1, 1]}})
        L.append({"shape": "arc", "box": [0.42, 0.44, 0.58, 0.58], "from": 120, "to": 240, "width": 2.5, "color": skin})
    elif extra == "necklace":
        L.append({"shape": "arc", "box": [0.38, 0.5, 0.62, 0.74], "from": 110, "to": 250, "width": 2.5, "color": "#FFD34D"})
    return L


for i, face in enumerate(CEOS, start=1):
    sprites["CEO_%02d" % i] = {"shadow": True, "layers": ceo_layers(*face)}

# ---------------------------------------------------------------- UI basics
sprites["panel"] = {"size": 64, "border": [24, 24, 24, 24], "layers": [
    {"shape": "roundrect", "box": [0, 0, 1, 1], "radius": 18, "color": "panel", "outline": "panelEdge", "outlineWidth": 2}]}
sprites["title_band"] = {"size": [64, 48], "border": [20, 20, 20, 20], "layers": [
    {"shape": "roundrect", "box": [0, 0, 1, 1], "radius": 18, "color": "band", "color2": "bandDeep"}]}
for name, top, bottom, edge in (("button_green", "#4CC583", "#2E9E60", "greenDark"),
                                ("button_green_pressed", "#2E8B57", "#257A4B", "greenDark"),
                                ("button_orange", "#FFC65C", "orangeDeep", "orangeDark"),
                                ("button_blue", "#5AA2F0", "#2F6FC4", "#173B73"),
                                ("button_grey", "#BDBDBD", "#9E9E9E", "#616161")):
    sprites[name] = {"size": 64, "border": [22, 22, 22, 22], "layers": [
        {"shape": "roundrect", "box": [0, 0, 1, 1], "radius": 16, "color": top, "color2": bottom, "outline": edge,
         "outlineWidth": 2},
        {"shape": "roundrect", "box": [0.1, 0.08, 0.9, 0.42], "radius": 10, "color": "#FFFFFF", "opacity": 0.18}]}
sprites["close"] = {"size": 64, "shadow": True, "layers": [
    {"shape": "circle", "box": [0.06, 0.06, 0.94, 0.94], "color": "#F0705E", "color2": "#D23A2A", "outline": "white",
     "outlineWidth": 4},
    {"shape": "cross", "box": [0.32, 0.32, 0.68, 0.68], "width": 7, "color": "white"}]}
for name, rot in (("arrow_right", 0), ("arrow_left", 180)):
    sprites[name] = {"size": 64, "shadow": True, "layers": [
        {"shape": "circle", "box": [0.06, 0.06, 0.94, 0.94], "color": "band", "color2": "bandDeep", "outline": "white",
         "outlineWidth": 3},
        {"shape": "chevron", "box": [0.34, 0.28, 0.64, 0.72], "rotate": rot, "width": 8, "color": "white"}]}
sprites["star"] = {"size": 64, "layers": [
    {"shape": "star", "box": [0.04, 0.04, 0.96, 0.96], "inner": 0.48, "radius": 1.5, "color": "#FFF1A8", "color2": "goldDeep",
     "outline": "goldDark", "outlineWidth": 3}]}
sprites["star_empty"] = {"size": 64, "layers": [
    {"shape": "star", "box": [0.04, 0.04, 0.96, 0.96], "inner": 0.48, "radius": 1.5, "color": "#D5D5D5", "color2": "#B0B0B0",
     "outline": "#6D6D6D", "outlineWidth": 3}]}
sprites["lock"] = {"size": 64, "shadow": True, "layers": [
    {"shape": "stroke", "points": u_points(0.32, 0.68, 0.52, 0.3, opening_up=False), "width": 8, "color": "steel",
     "outline": "steelDark", "outlineWidth": 2},
    {"shape": "roundrect", "box": [0.16, 0.44, 0.84, 0.94], "radius": 7, "color": "gold", "color2": "goldDeep",
     "outline": "goldDark", "outlineWidth": 3},
    {"shape": "circle", "box": [0.44, 0.57, 0.56, 0.69], "color": "goldDark"},
    {"shape": "rect", "box": [0.475, 0.64, 0.525, 0.8], "color": "goldDark"}]}
sprites["white"] = {"size": 8, "layers": [{"shape": "rect", "box": [0, 0, 1, 1], "color": "white"}]}
sprites["circle"] = {"size": 64, "layers": [{"shape": "circle", "box": [0, 0, 1, 1], "color": "white"}]}
sprites["ring"] = {"size": 64, "layers": [{"shape": "ring", "box": [0, 0, 1, 1], "width": 6, "color": "white"}]}
sprites["badge"] = {"size": 32, "layers": [
    {"shape": "circle", "box": [0.03, 0.03, 0.97, 0.97], "color": "red", "outline": "white", "outlineWidth": 2.5}]}
sprites["bar_bg"] = {"size": [32, 16], "border": [8, 8, 8, 8], "layers": [
    {"shape": "roundrect", "box": [0, 0, 1, 1], "radius": 8, "color": "#3A2A1A66"}]}
sprites["bar_fill"] = {"size": [32, 16], "border": [8, 8, 8, 8], "layers": [
    {"shape": "roundrect", "box": [0, 0, 1, 1], "radius": 8, "color": "#5CCB8C", "color2": "#2E9E60"}]}
sprites["check"] = {"size": 64, "shadow": True, "layers": [
    {"shape": "circle", "box": [0.06, 0.06, 0.94, 0.94], "color": "#5CCB8C", "color2": "#2E9E60", "outline": "white",
     "outlineWidth": 3},
    {"shape": "stroke", "points": [[0.3, 0.52], [0.44, 0.66], [0.7, 0.36]], "width": 8, "color": "white"}]}
sprites["btn_add"] = {"size": 64, "shadow": True, "layers": [
    {"shape": "circle", "box": [0.06, 0.06, 0.94, 0.94], "color": "#5CCB8C", "color2": "#2E9E60", "outline": "white",
     "outlineWidth": 3},
    {"shape": "plus", "box": [0.28, 0.28, 0.72, 0.72], "width": 9, "color": "white"}]}
# The settings button: a cog on a blue disc.
sprites["gear"] = {"size": 64, "shadow": True, "layers": [
    {"shape": "circle", "box": [0.06, 0.06, 0.94, 0.94], "color": "band", "color2": "bandDeep", "outline": "white",
     "outlineWidth": 3},
    {"shape": "star", "box": [0.2, 0.17, 0.8, 0.77], "count": 8, "inner": 0.72, "radius": 1.5, "color": "white"},
    {"shape": "circle", "box": [0.39, 0.39, 0.61, 0.61], "color": "bandDeep"}]}

doc = {
    "comment": "Generated by tools/make_atlas.py: edit the script, run it, commit both.",
    "size": 96,
    "palette": PALETTE,
    "sprites": sprites,
}
with open(OUT, "w", encoding="utf-8") as f:
    json.dump(doc, f, indent=1, ensure_ascii=False)
    f.write("\n")
print("wrote %s: %d sprites" % (os.path.relpath(OUT, ROOT), len(sprites)), file=sys.stderr)
