#!/usr/bin/python3
"""Cuts the CJK font down to the glyphs the game can show, for the browser build's download.

The kept characters are printable ASCII plus every other character that appears in the game's
texts: the tables, string tables, prefabs and settings under the asset folder, and the string
literals of the sources (number suffixes, notices). A character missing from the font is reported
and left out, as the full font cannot draw it either.

  subset-font.py FONT OUT.ttf DIR_OR_FILE...
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".txt", ".json", ".md", ".csv", ".cpp", ".h", ".hpp", ".inc", ".prefab"}


def game_characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for root in roots:
        paths = [root] if os.path.isfile(root) else (
            os.path.join(d, f) for d, _, files in os.walk(root) for f in files)
        for path in paths:
            if os.path.splitext(path)[1].lower() not in TEXT_SUFFIXES:
                continue
            with open(path, encoding="utf-8", errors="ignore") as f:
                chars.update(ch for ch in f.read() if ord(ch) >= 0xA0)
    return chars


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    font_path, out_path, roots = argv[1], argv[2], argv[3:]
    for root in roots:
        if not os.path.exists(root):
            sys.stderr.write(f"subset-font: no such file or folder: {root}\n")
            return 2
    # Face 0, the face the game opens.
    font = TTCollection(font_path).fonts[0] if font_path.lower().endswith(".ttc") else TTFont(font_path)
    cmap = font.getBestCmap()
    wanted = game_characters(roots)
    missing = sorted(ch for ch in wanted if ord(ch) not in cmap)
    if missing:
        shown = "".join(missing[:40])
        print(f"subset-font: {len(missing)} characters are not in the font and stay undrawn: {shown}")
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(ch) for ch in wanted if ord(ch) in cmap])
    subsetter.subset(font)
    tmp = out_path + ".tmp"
    font.save(tmp)
    os.replace(tmp, out_path)
    print(f"subset-font: {len(wanted) - len(missing)} characters, {os.path.getsize(out_path)} bytes -> {out_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
