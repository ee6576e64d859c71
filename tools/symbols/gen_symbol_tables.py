#!/usr/bin/env python3
"""Generates the symbol stroke tables of the graphics kernel's station-model
symbols: present weather (WMO code table 4677, 00 to 99, and the figures 103,
104, 105, 107, 201, 202, 203), past weather (WMO code table 4561, 3 to 9) and
the special symbols (squares, circles, triangles, diamonds, stars, the
pressure-centre letters).

Each symbol is drawn on an 11 x 11 grid of whole symbol units, x and y from
-5 to +5 about the symbol centre, y upward. A stroke code c stands for the
point (X, Y) as 100 (X + 6) + (Y + 6); a negative code starts a new stroke, a
positive one continues it; 0 fills the stroke just ended; adding 10000 to the
magnitude marks a width change (used for the dots: a stroke of two equal
points that the stroke drawer turns into a round dot of the line width).
A row holds its code count and the codes: 32 codes at most for the weather
tables, 45 for the special symbols.

The shapes are drawn here by hand as the WMO symbols look (the Hershey
meteorology font of Debian's hershey-fonts-data was the starting point for
the drizzle comma, the snow star, the shower triangle and the thunderstorm
figure). Components (dots, commas, stars, triangles, bars, the thunderstorm
figure) are placed and combined by the functions below.

Usage: gen_symbol_tables.py > src/graphics/symbol_tables_data.cpp
"""
import sys

PRESENT_LEN = 32
SPECIAL_LEN = 45


class Fig:
    """A list of strokes; each stroke is (points, kind) with kind 'line',
    'fill' (closed figure filled) or 'dot'."""

    def __init__(self, strokes=None):
        self.strokes = list(strokes or [])

    def __add__(self, other):
        return Fig(self.strokes + other.strokes)

    def at(self, dx, dy):
        return Fig([([(x + dx, y + dy) for x, y in pts], k) for pts, k in self.strokes])

    def mirror_y(self):
        return Fig([([(x, -y) for x, y in pts], k) for pts, k in self.strokes])

    def codes(self):
        out = []
        for pts, kind in self.strokes:
            for x, y in pts:
                assert -5 <= x <= 5 and -5 <= y <= 5, (x, y)
            if kind == 'dot':
                (x, y), = pts
                c = 10000 + 100 * (x + 6) + (y + 6)
                out += [-c, c]
                continue
            first = True
            for x, y in pts:
                c = 100 * (x + 6) + (y + 6)
                out.append(-c if first else c)
                first = False
            if kind == 'fill':
                out.append(0)
        return out


def L(*pts):
    return Fig([(list(pts), 'line')])


def F(*pts):
    return Fig([(list(pts), 'fill')])


def D(x, y):
    return Fig([([(x, y)], 'dot')])


def none():
    return Fig()


# --- components -----------------------------------------------------------

def dot(x=0, y=0):
    return D(x, y)


def comma(x=0, y=0):
    # drizzle: a dot with a tail curling down to the left
    return D(x, y) + L((x, y), (x, y - 1), (x - 1, y - 2))


def star(x=0, y=0, r=1):
    # snow: three crossing strokes
    return L((x - r, y), (x + r, y)) + L((x - r, y - r), (x + r, y + r)) + L((x - r, y + r), (x + r, y - r))


def shower(top=1, half=3, apex=-4, bar=False):
    # the shower triangle, point down; a bar across it for the heavier ones
    f = L((-half, top), (half, top), (0, apex), (-half, top))
    if bar:
        y = (top + apex) // 2
        f = f + L((-half, y), (half, y))
    return f


def small_triangle(x=0, y=3, filled=False):
    # hail and snow pellets: a small triangle, point up
    pts = [(x - 1, y - 1), (x + 1, y - 1), (x, y + 1), (x - 1, y - 1)]
    return F(*pts[:-1]) if filled else L(*pts)


def thunder(x0=-3, y0=-5, top=4, right=2, mid=None):
    # the thunderstorm figure: a stem, a bar across the top, and a lightning
    # stroke down from the bar's end with its arrowhead
    if mid is None:
        mid = (y0 + top) // 2
    zx = x0 + (right - x0) // 2
    return (L((x0, y0), (x0, top), (right, top), (zx, mid), (right, y0 + 1)) +
            L((right - 2, y0 + 1), (right, y0 + 1), (right, y0 + 3)))


def bracket(x=3):
    # "in the past hour, not at the time of observation"
    return L((x, 4), (x + 2, 4), (x + 2, -4), (x, -4))


def ess(x=0, y=0):
    # dust or sand: an S
    return L((x + 2, y + 3), (x + 1, y + 4), (x - 1, y + 4), (x - 2, y + 3), (x - 2, y + 2), (x + 2, y - 2),
             (x + 2, y - 3), (x + 1, y - 4), (x - 1, y - 4), (x - 2, y - 3))


def small_ess(x=0, y=0):
    return L((x + 1, y + 2), (x - 1, y + 2), (x - 1, y), (x + 1, y), (x + 1, y - 2), (x - 1, y - 2))


def arrow_right(y=0, x1=-5, x2=5):
    return L((x1, y), (x2, y)) + L((x2 - 2, y + 2), (x2, y), (x2 - 2, y - 2))


def bars(ys, x1=-4, x2=4):
    f = Fig()
    for y in ys:
        f = f + L((x1, y), (x2, y))
    return f


def broken_bars(ys, x1=-4, x2=4, gap=1):
    f = Fig()
    for y in ys:
        f = f + L((x1, y), (-gap, y)) + L((gap, y), (x2, y))
    return f


def wave(y=0, x1=-4):
    # the freezing mark, 8 units wide: one hump up, one down
    return L((x1, y), (x1 + 1, y + 2), (x1 + 3, y + 2), (x1 + 4, y), (x1 + 5, y - 2), (x1 + 7, y - 2),
             (x1 + 8, y))


def circle(r, x=0, y=0, filled=False):
    import math
    n = 16 if r >= 4 else 8
    pts = []
    for k in range(n + 1):
        a = 2 * math.pi * k / n
        p = (x + int(round(r * math.cos(a))), y + int(round(r * math.sin(a))))
        if not pts or pts[-1] != p:
            pts.append(p)
    return F(*pts[:-1]) if filled else L(*pts)


def octagon():
    return Fig([([(1, 3), (-1, 3), (-3, 1), (-3, -1), (-1, -3), (1, -3), (3, -1), (3, 1), (1, 3)], 'line')])


# --- present weather, WMO 4677 --------------------------------------------

def rain_like(element, n):
    """The intensity arrangements of 50-55, 60-65, 70-75: 0 one; 1 two side
    by side; 2 two one above the other; 3 three (two below, one above);
    4 three one above the other; 5 four in a diamond."""
    e = element
    return [e(0, 0),
            e(-2, 0) + e(2, 0),
            e(0, 2) + e(0, -2),
            e(0, 2) + e(-2, -1) + e(2, -1),
            e(0, 3) + e(0, 0) + e(0, -3),
            e(0, 3) + e(-3, 0) + e(3, 0) + e(0, -3)][n]


def star_el(x, y):
    return star(x, y, 1)


def comma_el(x, y):
    return comma(x, y + 1)


W = {}
W[0] = octagon()                                   # cloud development not observed
W[1] = octagon() + L((0, -3), (0, -5))             # clouds dissolving
W[2] = octagon() + L((-5, 0), (-3, 0)) + L((3, 0), (5, 0))  # state of sky unchanged
W[3] = octagon() + L((0, 3), (0, 5))               # clouds forming
W[4] = L((-3, -4), (-3, 2), (-2, 3), (-1, 3), (0, 2), (1, 1), (2, 1), (3, 2))  # smoke
W[5] = L((0, 0), (-1, 1), (-3, 1), (-4, 0), (-3, -1), (-1, -1), (0, 0), (1, 1), (3, 1), (4, 0), (3, -1),
         (1, -1), (0, 0))                          # haze
W[6] = ess()                                       # widespread dust in suspension
W[7] = ess() + L((0, -5), (0, 5))                  # dust or sand raised by wind
W[8] = ess() + L((2, 3), (1, 2), (0, 3)) + L((-2, -3), (-1, -2), (0, -3))  # dust whirls: curled ends
W[9] = ess() + L((-3, 5), (-4, 3), (-4, -3), (-3, -5)) + L((3, 5), (4, 3), (4, -3), (3, -5))  # duststorm in sight
W[10] = L((-3, -1), (3, -1)) + L((-3, 1), (3, 1))  # mist
W[11] = broken_bars([1, -1], -5, 5, 1)             # shallow fog in patches
W[12] = bars([1, -1], -5, 5)                       # shallow fog, more or less continuous
W[13] = L((1, 5), (-2, 0), (2, 0), (-1, -5)) + L((-1, -3), (-1, -5), (1, -4))  # lightning, no thunder
W[14] = dot(0, 2) + L((-3, -3), (-2, -1), (2, -1), (3, -3))  # precipitation not reaching the ground
W[15] = dot(0, 0) + L((-5, 3), (-3, 1), (-3, -1), (-5, -3)) + L((5, 3), (3, 1), (3, -1), (5, -3))  # distant
W[16] = dot(0, 0) + L((-2, 3), (-4, 1), (-4, -1), (-2, -3)) + L((2, 3), (4, 1), (4, -1), (2, -3))  # near
W[17] = thunder()                                  # thunderstorm, no precipitation
W[18] = L((-3, 4), (0, -4), (3, 4)) + L((-2, 1), (2, 1))   # squalls
W[19] = L((-3, 5), (-1, 3), (-1, -3), (-3, -5)) + L((3, 5), (1, 3), (1, -3), (3, -5))  # funnel cloud
# 20-29: in the past hour, not at the time of observation: the symbol and "]"
W[20] = comma(-1, 1) + bracket()
W[21] = dot(-1, 0) + bracket()
W[22] = star(-1, 0, 2) + bracket()
W[23] = dot(-1, 2) + star(-1, -2, 1) + bracket()
W[24] = wave(0, -5) + L((4, 4), (5, 4), (5, -4), (4, -4))
W[25] = dot(-1, 3) + shower(1, 3, -4).at(-1, 0) + bracket()
W[26] = star(-1, 3, 2) + shower(0, 3, -5).at(-1, 0) + bracket()
W[27] = small_triangle(-1, 3) + shower(1, 3, -4).at(-1, 0) + bracket()
W[28] = bars([2, 0, -2], -5, 2) + bracket()
W[29] = thunder(-5, -5, 4, 1) + bracket(3)
# 30-39: duststorm, sandstorm, drifting and blowing snow
# slight or moderate: decreased (bar on the right), no change, increased (bar
# on the left); 33-35 the same, severe (a second stroke under the arrow)
W[30] = ess(-1) + arrow_right(0, -5, 3) + L((5, 4), (5, -4))
W[31] = ess() + arrow_right()
W[32] = ess(1) + arrow_right(0, -3, 5) + L((-5, 4), (-5, -4))
W[33] = ess(-1) + arrow_right(1, -5, 3) + L((-5, -1), (3, -1)) + L((5, 4), (5, -4))
W[34] = ess() + arrow_right(1) + L((-5, -1), (5, -1))
W[35] = ess(1) + arrow_right(1, -3, 5) + L((-3, -1), (5, -1)) + L((-5, 4), (-5, -4))
W[36] = L((-5, -2), (5, -2)) + L((3, 0), (5, -2), (3, -4)) + L((0, 4), (0, 0))      # drifting snow, slight
W[37] = L((-5, -1), (5, -1)) + L((-5, -3), (5, -3)) + L((3, 1), (5, -1)) + L((3, -5), (5, -3)) + \
    L((0, 5), (0, 1))                              # drifting snow, heavy
W[38] = L((-5, 2), (5, 2)) + L((3, 4), (5, 2), (3, 0)) + L((0, -4), (0, 0))      # blowing snow, slight
W[39] = L((-5, 3), (5, 3)) + L((-5, 1), (5, 1)) + L((3, 5), (5, 3)) + L((3, -1), (5, 1)) + \
    L((0, -5), (0, -1))                            # blowing snow, heavy
# 40-49: fog
fog = bars([2, 0, -2])
fog_sky = broken_bars([2], -4, 4, 1) + bars([0, -2])   # sky discernible: top bar broken
W[40] = bars([2, 0, -2], -3, 3) + L((-4, 4), (-5, 2), (-5, -2), (-4, -4)) + L((4, 4), (5, 2), (5, -2), (4, -4))
W[41] = broken_bars([2, 0, -2], -5, 5, 1)          # fog in patches
W[42] = fog_sky.at(-1, 0) + L((5, 4), (5, -4))     # thinner, sky discernible
W[43] = fog.at(-1, 0) + L((5, 4), (5, -4))         # thinner, sky not discernible
W[44] = fog_sky                                    # no change, sky discernible
W[45] = fog                                        # fog, sky not discernible
W[46] = fog_sky.at(1, 0) + L((-5, 4), (-5, -4))    # thicker, sky discernible
W[47] = fog.at(1, 0) + L((-5, 4), (-5, -4))        # thicker, sky not discernible
W[48] = fog_sky + L((-2, -4), (0, -5), (2, -4))    # depositing rime, sky discernible
W[49] = fog + L((-2, -4), (0, -5), (2, -4))        # depositing rime, sky not discernible
# 50-59: drizzle
for n in range(6):
    W[50 + n] = rain_like(comma_el, n)
W[56] = wave(0) + comma(-2, 0)                     # freezing drizzle, slight
W[57] = wave(0) + comma(-2, 0) + comma(2, 0)  # freezing drizzle, moderate or heavy
W[58] = comma(0, 3) + dot(0, -2)                   # drizzle and rain, slight
W[59] = comma(0, 4) + dot(0, 0) + comma(0, -2)     # drizzle and rain, moderate or heavy
# 60-69: rain
for n in range(6):
    W[60 + n] = rain_like(dot, n)
W[66] = wave(0) + dot(-2, 0)                       # freezing rain, slight
W[67] = wave(0) + dot(-2, 0) + dot(2, 0)           # freezing rain, moderate or heavy
W[68] = dot(0, 3) + star(0, -2, 2)                 # rain or drizzle and snow, slight
W[69] = dot(0, 4) + star(0, 0, 2) + dot(0, -4)     # rain or drizzle and snow, moderate or heavy
# 70-79: solid precipitation
for n in range(6):
    W[70 + n] = rain_like(star_el, n)
# the stars drawn larger where there is room
W[70] = star(0, 0, 2)
W[71] = star(-3, 0, 2) + star(3, 0, 2)
W[72] = star(0, 3, 2) + star(0, -3, 2)
W[73] = star(0, 3, 2) + star(-3, -2, 2) + star(3, -2, 2)
W[76] = L((-5, 0), (5, 0)) + L((-3, 2), (-5, 0), (-3, -2)) + L((3, 2), (5, 0), (3, -2))  # diamond dust
W[77] = L((-2, -2), (2, -2), (0, 2), (-2, -2)) + L((-4, 0), (4, 0))   # snow grains
W[78] = star(0, 0, 2) + L((-5, 0), (-2, 0)) + L((2, 0), (5, 0))      # isolated star-like crystals
W[79] = L((-3, -3), (3, -3), (0, 3), (-3, -3))     # ice pellets
# 80-90: showers
W[80] = dot(0, 3) + shower()
W[81] = dot(0, 3) + shower(bar=True)
W[82] = dot(0, 5) + dot(0, 3) + shower(bar=True)   # violent
W[83] = dot(0, 5) + star(0, 3, 1) + shower(1, 3, -4)
W[84] = dot(0, 5) + star(0, 3, 1) + shower(1, 3, -4, bar=True)
W[85] = star(0, 3, 2) + shower(0, 3, -5)
W[86] = star(0, 3, 2) + shower(0, 3, -5, bar=True)
W[87] = small_triangle(0, 3) + shower()            # snow pellets or small hail
W[88] = small_triangle(0, 3) + shower(bar=True)
W[89] = small_triangle(0, 3, True) + shower()      # hail
W[90] = small_triangle(0, 3, True) + shower(bar=True)
# 91-94: thunderstorm in the past hour, precipitation now
tb = thunder(-5, -5, 4, -1) + bracket(0)
W[91] = tb + dot(4, 0)
W[92] = tb + dot(4, 2) + dot(4, -2)
W[93] = tb + star(4, 0, 1)
W[94] = tb + star(4, 2, 1) + star(4, -2, 1)
# 95-99: thunderstorm at the time of observation
tl = thunder(-3, -5, 1, 2, -2)
W[95] = tl + dot(0, 4)                             # with rain or snow
W[96] = tl + small_triangle(0, 4)                  # with hail
W[97] = tl + dot(-1, 4) + dot(1, 4)                # heavy, with rain or snow
W[98] = tl + small_ess(0, 3)                       # with duststorm
W[99] = tl + small_triangle(-1, 4, True) + small_triangle(2, 4, True)  # heavy, with hail
# figures of this system
W[103] = L((-5, -4), (5, -4), (1, 2), (-1, 2), (-5, -4)) + L((0, 2), (-1, 3), (0, 4), (1, 5))  # volcanic eruption
W[104] = L((-5, -4), (5, -4), (1, 2), (-1, 2), (-5, -4)) + dot(-2, 4) + dot(1, 4) + dot(3, 5)  # volcanic ash
W[105] = L((-3, 5), (3, 5)) + L((-3, 5), (-1, 2), (-1, -1), (0, -5)) + L((3, 5), (1, 2), (1, -1), (0, -5))  # tornado
W[107] = L((-4, 4), (-4, 0), (-3, -2), (-1, -3), (1, -3), (3, -2), (4, 0), (4, 4)) + L((0, 4), (0, -5))  # icing


def cyclone(arms_len, filled):
    c = circle(2, filled=filled)
    top = [(0, 2), (1, 3), (1, 4), (0, 5), (-2, 5)]
    bottom = [(0, -2), (-1, -3), (-1, -4), (0, -5), (2, -5)]
    return c + L(*top[:arms_len]) + L(*bottom[:arms_len])


W[201] = cyclone(3, False)                         # tropical depression
W[202] = cyclone(5, False)                         # tropical storm
W[203] = cyclone(5, True)                          # hurricane

# --- past weather, WMO 4561 (as given) --------------------------------------
PAST = {
    3: [-808, 709, 509, 408, 407, 805, 804, 703, 503, 404, -306, 1006, 907, 1006, 905],
    4: [-304, 904, -306, 906, -308, 908],
    5: [-20607, 20607, -607, 606, 505],
    6: [-30606, 30606],
    7: [-406, 806, -505, 707, -507, 705],
    8: [-307, 601, 907, 307],
    9: [-407, 807, 605, 902, 903, 902, 802, -502, 507],
}

# --- special symbols ---------------------------------------------------------
import math


def star5():
    pts = []
    for k in range(10):
        r = 5 if k % 2 == 0 else 2
        a = math.pi / 2 + k * math.pi / 5
        pts.append((int(round(r * math.cos(a))), int(round(r * math.sin(a)))))
    return pts


S = {}
sq = [(-5, -5), (-5, 5), (5, 5), (5, -5), (-5, -5)]
S[0] = L(*sq)
S[1] = F(*sq)
S[2] = circle(5)
S[3] = circle(5, filled=True)
tri = [(-5, -4), (5, -4), (0, 5), (-5, -4)]
S[4] = L(*tri)
S[5] = F(*tri)
dia = [(0, -5), (5, 0), (0, 5), (-5, 0), (0, -5)]
S[6] = L(*dia)
S[7] = F(*dia)
st = star5()
S[8] = L(*(st + st[:1]))
S[9] = F(*(st + st[:1]))
S[10] = L((-5, 0), (5, 0)) + L((0, -5), (0, 5))                     # plus
S[11] = L((-4, -4), (4, 4)) + L((-4, 4), (4, -4))                   # cross
S[12] = L((-4, -5), (-4, 5)) + L((4, -5), (4, 5)) + L((-4, 0), (4, 0))   # high: H
S[13] = L((-4, 5), (-4, -5), (4, -5))                                # low: L


def emit_row(codes, length):
    assert len(codes) <= length, (len(codes), codes)
    return [len(codes)] + codes + [0] * (length - len(codes))


def fmt_rows(rows, per_line=12):
    out = []
    for comment, r in rows:
        body = ', '.join(str(v) for v in r)
        out.append('    {{%s}},  // %s' % (body, comment))
    return '\n'.join(out)


def main():
    present_codes = list(range(100)) + [103, 104, 105, 107, 201, 202, 203]
    prow = []
    for c in present_codes:
        f = W.get(c)
        assert f is not None, c
        prow.append(('%d' % c, emit_row(f.codes(), PRESENT_LEN)))
    past = [('%d' % c, emit_row(PAST.get(c, []), PRESENT_LEN)) for c in range(10)]
    spec = [('%d' % c, emit_row(S[c].codes() if c in S else [], SPECIAL_LEN)) for c in range(51)]
    print('// Generated by tools/symbols/gen_symbol_tables.py: the stroke codes of the')
    print('// station-model symbols (present weather, past weather, special symbols).')
    print('// Edit the generator, not this file.')
    print('#include "graphics/symbol_tables.h"')
    print()
    print('namespace kest {')
    print()
    print('const std::array<SymbolRow, kPresentWeatherRows> PresentWeatherSymbolTable = {{')
    print(fmt_rows(prow))
    print('}};')
    print()
    print('const std::array<SymbolRow, kPastWeatherRows> PastWeatherSymbolTable = {{')
    print(fmt_rows(past))
    print('}};')
    print()
    print('const std::array<SpecialSymbolRow, kSpecialSymbolRows> SpecialSymbolTable = {{')
    print(fmt_rows(spec))
    print('}};')
    print()
    print('}  // namespace kest')


if __name__ == '__main__':
    main()
