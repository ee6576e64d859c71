#!/usr/bin/env python3
"""Generates the stroke fonts of the graphics kernel's driver-layer text.

The glyph shapes come from the public-domain Hershey fonts (the Simplex
Futura face, futural.jhf, of Debian's hershey-fonts-data). Each glyph is
fitted to the stroke cell of the kernel: 5 columns (1..5, left to right) by
8 rows (1..8 from the top; capitals and digits fill rows 1..7, lower-case
letters start at row 3, row 8 holds descenders). A glyph is a stroke count
and at most 17 stroke codes 10*column + row, negative where a new stroke
starts.

Fitting: the Hershey strokes are simplified (Ramer-Douglas-Peucker), snapped
to the cell grid, freed of repeated and collinear points, and simplified more
until the glyph fits in 17 codes. A handful of glyphs have fixed shapes (the
digit 1, the capital A, the hyphen, the underscore, the small g and the
degree sign); a few others are drawn by hand where the fitted shape reads
badly on so coarse a grid (see FIXED below).

Font 1 holds all printable characters 33..126 and the degree sign 176; font 2
is font 1 with every lower-case letter drawn as its capital.

Usage: gen_stroke_font.py [hershey-file] > src/graphics/stroke_font_data.cpp
"""
import math
import sys

HERSHEY = "/usr/share/hershey-fonts/futural.jhf"
MAX_CODES = 17

# Glyphs with fixed shapes (code lists as they stand in the table).
FIXED = {
    ord("1"): [-22, 31, 37, 27, 47],
    ord("A"): [-17, 12, 21, 41, 52, 57, -54, 14],
    ord("-"): [-14, 54],
    ord("_"): [-18, 58],
    ord("g"): [-28, 38, 47, 44, 33, 23, 14, 15, 26, 46],
    176: [-31, 22, 33, 42, 31],
}

# Glyphs drawn by hand because the fitted shape reads badly on the coarse
# grid: the punctuation that sits on the baseline (the Hershey period and
# comma stand higher than this grid's baseline row 7), the braces and the
# at sign (whose Hershey curves collapse into knots), the round capitals, and
# the digit 5 (whose short top bar reads as a 6 at the kernel's size) and
# the two esses (whose snapped curves come out notched or boxy).
HAND = {
    ord("5"): [-51, 11, 14, 44, 55, 56, 47, 27, 16],
    ord("S"): [-52, 41, 21, 12, 13, 24, 44, 55, 56, 47, 27, 16],
    ord("s"): [-53, 23, 14, 25, 45, 56, 47, 17],
    ord("."): [-37, 37],
    ord(","): [-36, 37, 28],
    ord(":"): [-34, 34, -37, 37],
    ord(";"): [-34, 34, -36, 37, 28],
    ord("@"): [-45, 43, 33, 24, 25, 36, 56, 52, 41, 21, 12, 16, 27, 57],
    ord("{"): [-41, 32, 33, 24, 35, 36, 47],
    ord("}"): [-21, 32, 33, 44, 35, 36, 27],
    ord("O"): [-21, 12, 16, 27, 47, 56, 52, 41, 21],
    ord("Q"): [-21, 12, 16, 27, 47, 56, 52, 41, 21, -35, 58],
}


def read_hershey(path):
    """Glyph strokes of the Hershey file, by character code 32.., y downward."""
    glyphs = {}
    code = 32
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                continue
            n = int(line[5:8])
            data = line[8:8 + 2 * n]
            pairs = [(data[i], data[i + 1]) for i in range(0, len(data), 2)]
            strokes, cur = [], []
            for a, b in pairs[1:]:  # the first pair holds the side bearings
                if a == " " and b == "R":
                    if cur:
                        strokes.append(cur)
                    cur = []
                    continue
                cur.append((ord(a) - ord("R"), ord(b) - ord("R")))
            if cur:
                strokes.append(cur)
            glyphs[code] = strokes
            code += 1
    return glyphs


def to_cell(x, y):
    """Hershey coordinates (cap height -12..9, centre x 0) to cell columns and rows."""
    col = 3.0 + x * 2.0 / 7.0
    if y <= 9:
        row = 1.0 + (y + 12) * 6.0 / 21.0
    else:
        row = 7.0 + (y - 9) / 7.0
    return col, row


def rdp(points, eps):
    if len(points) < 3:
        return list(points)
    (x1, y1), (x2, y2) = points[0], points[-1]
    dx, dy = x2 - x1, y2 - y1
    norm = math.hypot(dx, dy)
    best, at = -1.0, 0
    for i in range(1, len(points) - 1):
        px, py = points[i]
        if norm == 0:
            d = math.hypot(px - x1, py - y1)
        else:
            d = abs(dy * px - dx * py + x2 * y1 - y2 * x1) / norm
        if d > best:
            best, at = d, i
    if best <= eps:
        return [points[0], points[-1]]
    return rdp(points[:at + 1], eps)[:-1] + rdp(points[at:], eps)


def snap(v, lo, hi):
    return max(lo, min(hi, int(math.floor(v + 0.5))))


def clean(stroke):
    """Drops repeated points and points inside straight runs."""
    out = []
    for p in stroke:
        if out and out[-1] == p:
            continue
        out.append(p)
    changed = True
    while changed and len(out) > 2:
        changed = False
        for i in range(1, len(out) - 1):
            (ax, ay), (bx, by), (cx, cy) = out[i - 1], out[i], out[i + 1]
            cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx)
            dot = (bx - ax) * (cx - bx) + (by - ay) * (cy - by)
            # A point inside a straight run, or the corner of a one-cell
            # step that snapping leaves on a curve, is dropped.
            unit_step = abs(bx - ax) + abs(by - ay) == 1 and abs(cx - bx) + abs(cy - by) == 1
            if (cross == 0 and dot > 0) or (unit_step and dot == 0):
                del out[i]
                changed = True
                break
    return out


def fit(strokes, eps):
    """Strokes in cell coordinates fitted to the grid with tolerance eps."""
    cells = []
    for s in strokes:
        grid = clean([(snap(c, 1, 5), snap(r, 1, 8)) for c, r in s])
        if eps > 0 and len(grid) > 2:
            grid = clean(rdp(grid, eps))
        if len(grid) == 1:
            grid = [grid[0], grid[0]]  # a dot: a stroke of two equal points
        key = tuple(grid)
        if key in {tuple(g) for g in cells} or key[::-1] in {tuple(g) for g in cells}:
            continue
        # A stroke that starts or ends where the previous one starts or ends
        # continues it, so that the pen draws them as one line.
        if cells and len(grid) > 1 and len(cells[-1]) > 1 and cells[-1][0] != cells[-1][-1]:
            last = cells[-1]
            if last[-1] == grid[0]:
                cells[-1] = clean(last + grid[1:])
                continue
            if last[-1] == grid[-1]:
                cells[-1] = clean(last + grid[::-1][1:])
                continue
            if last[0] == grid[-1]:
                cells[-1] = clean(grid + last[1:])
                continue
            if last[0] == grid[0]:
                cells[-1] = clean(grid[::-1] + last[1:])
                continue
        cells.append(grid)
    codes = []
    for s in cells:
        for i, (c, r) in enumerate(s):
            code = 10 * c + r
            codes.append(-code if i == 0 else code)
    return codes


def to_cells(code, strokes):
    """Hershey strokes in cell coordinates. Letters and digits wider than
    half the cell are stretched across its five columns; other glyphs keep
    their width, centred."""
    xs = [x for s in strokes for x, _ in s]
    lo, hi = min(xs), max(xs)
    wide = chr(code).isalnum() and (hi - lo) * 2.0 / 7.0 >= 2.0
    out = []
    for s in strokes:
        pts = []
        for x, y in s:
            col, row = to_cell(x, y)
            if wide:
                col = 1.0 + (x - lo) * 4.0 / (hi - lo)
            pts.append((col, row))
        out.append(pts)
    return out


def glyph_codes(code, strokes):
    cells = to_cells(code, strokes)
    eps = 0.0
    while True:
        codes = fit(cells, eps)
        if len(codes) <= MAX_CODES:
            return codes
        eps += 0.1


def font_tables(hershey):
    font1 = {}
    for code in range(33, 127):
        font1[code] = FIXED.get(code) or HAND.get(code) or glyph_codes(code, hershey[code])
    font1[176] = FIXED[176]
    font2 = dict(font1)
    for code in range(ord("a"), ord("z") + 1):
        font2[code] = font1[code - 32]
    return font1, font2


def emit(font1, font2, out):
    out.write("// Generated by tools/strokefont/gen_stroke_font.py from the Hershey fonts\n")
    out.write("// (futural.jhf); do not edit by hand. The Hershey Fonts were originally\n")
    out.write("// created by Dr. A. V. Hershey while working at the U. S. National Bureau\n")
    out.write("// of Standards; the format of the font data they come in was originally\n")
    out.write("// created by James Hurt, Cognition, Inc.\n")
    out.write('#include "graphics/stroke_font.h"\n\n')
    out.write("namespace kest {\n\n")
    out.write("const std::array<StrokeFontTable, 2> StrokeTextFont = {{\n")
    for font in (font1, font2):
        out.write("    {{\n")
        for code in range(33, 177):
            codes = font.get(code, [])
            row = [len(codes)] + codes + [0] * (17 - len(codes))
            label = chr(code) if 33 <= code <= 126 else ("degree" if code == 176 else "")
            if label == "\\":
                label = "backslash"
            out.write("        StrokeGlyph{%s},  // %d %s\n" % (", ".join(str(v) for v in row), code, label))
        out.write("    }},\n")
    out.write("}};\n\n}  // namespace kest\n")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else HERSHEY
    font1, font2 = font_tables(read_hershey(path))
    for code, codes in font1.items():
        assert 0 < len(codes) <= MAX_CODES or code == 32, code
    emit(font1, font2, sys.stdout)


if __name__ == "__main__":
    main()
