#!/usr/bin/python3
"""Writes the program's logo face "XJQ Logo": a tiny TrueType font with the
letters X, J and Q (either case) drawn as plain polygons.

The build embeds the committed file and never runs this script; run it by hand
(Debian's python3-fonttools) only when the face itself is to change:

    tools/make_logo_font.py [src/formdef/resources/XJQLogo.ttf]
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ASCENT = 800
DESCENT = 200
ADVANCE = 700
FAMILY = "XJQ Logo"

# Outer contours run clockwise and holes counter-clockwise, as TrueType
# expects; y grows upwards from the baseline.
NOTDEF = [
    [(50, 0), (50, 700), (550, 700), (550, 0)],
    [(120, 70), (480, 70), (480, 630), (120, 630)],
]
X = [[(40, 0), (280, 350), (40, 700), (170, 700), (350, 440), (530, 700),
      (660, 700), (420, 350), (660, 0), (530, 0), (350, 260), (170, 0)]]
J = [[(60, 60), (60, 200), (180, 120), (400, 120), (400, 700), (520, 700),
      (520, 80), (440, 0), (140, 0)]]
Q = [
    [(200, 0), (60, 140), (60, 560), (200, 700), (500, 700), (640, 560),
     (640, 140), (500, 0)],
    [(250, 110), (450, 110), (530, 190), (530, 510), (450, 590), (250, 590),
     (170, 510), (170, 190)],
    [(380, 180), (470, 260), (690, -60), (600, -140)],
]
GLYPHS = {".notdef": NOTDEF, "space": [], "X": X, "J": J, "Q": Q}
CHARACTERS = {0x20: "space", ord("X"): "X", ord("x"): "X", ord("J"): "J",
              ord("j"): "J", ord("Q"): "Q", ord("q"): "Q"}


def draw(contours):
    pen = TTGlyphPen(None)
    for contour in contours:
        pen.moveTo(contour[0])
        for point in contour[1:]:
            pen.lineTo(point)
        pen.closePath()
    return pen.glyph()


def build(path):
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    order = list(GLYPHS)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(CHARACTERS)
    builder.setupGlyf({name: draw(contours) for name, contours in GLYPHS.items()})
    glyf = builder.font["glyf"]
    builder.setupHorizontalMetrics(
        {name: (ADVANCE if name != ".notdef" else 600, getattr(glyf[name], "xMin", 0))
         for name in order})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                            "uniqueFontIdentifier": FAMILY + " Regular",
                            "fullName": FAMILY + " Regular",
                            "psName": FAMILY.replace(" ", "") + "-Regular",
                            "version": "Version 1.000"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=DESCENT, achVendID="XJQ ",
                     fsType=0)
    builder.setupPost()
    builder.save(path)


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else "src/formdef/resources/XJQLogo.ttf")
