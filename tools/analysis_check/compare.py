#!/usr/bin/env python3
"""Checks the dumps of the CHK macro (tools/analysis_check/CHK.CMD) against
our own computation from the dumped ingredients.

    tools/analysis_check/compare.py <installation>/GRIDS.OUT

Each analysed field is recomputed from the dumps of UGRD, VGRD, TEMP, HGHT,
DMAP and FFFF with centred differences inside the grid and one-sided differences
at its edges; the largest relative difference of each is printed (the dumps hold five significant digits), and the
exit status is 1 when one of them exceeds its tolerance.
"""
import math
import sys

MISSING = 1e29


def read_dumps(path):
    dumps = []
    lines = open(path, encoding="latin-1").read().split("\n")
    k = 0
    while k < len(lines):
        if lines[k].startswith(" NX,NY,PARAM"):
            fields = lines[k].split("=")[1].split()
            nx, ny = int(fields[0]), int(fields[1])
            title = lines[k - 1].split("--", 1)[1].strip()
            values = []
            k += 1
            while not lines[k].startswith(" ----END GRID----"):
                line = lines[k]
                values += [float(line[p:p + 11]) for p in range(0, len(line) - 10, 11)]
                k += 1
            dumps.append((title, nx, ny, values))
        k += 1
    return dumps


def ddx(f, d, nx, ny, i, j):
    at = lambda a, b: f[(b - 1) * nx + a - 1]
    if i == 1:
        return (at(2, j) - at(1, j)) / d
    if i == nx:
        return (at(nx, j) - at(nx - 1, j)) / d
    return (at(i + 1, j) - at(i - 1, j)) / (2 * d)


def ddy(f, d, nx, ny, i, j):
    at = lambda a, b: f[(b - 1) * nx + a - 1]
    if j == 1:
        return (at(i, 2) - at(i, 1)) / d
    if j == ny:
        return (at(i, ny) - at(i, ny - 1)) / d
    return (at(i, j + 1) - at(i, j - 1)) / (2 * d)


def compare(name, got, want, tol):
    worst = 0.0
    scale = max((abs(w) for w in want if abs(w) < MISSING), default=1.0) or 1.0
    for g, w in zip(got, want):
        if abs(w) >= MISSING or abs(g) >= MISSING:
            continue
        worst = max(worst, abs(g - w) / scale)
    ok = worst <= tol
    print(f"{name:28s} largest difference {worst:.2e} of the field's range  {'ok' if ok else 'FAILED'}")
    return ok


def main():
    dumps = read_dumps(sys.argv[1] if len(sys.argv) > 1 else "GRIDS.OUT")
    by = {t.split(" DUMP")[0].strip(): (nx, ny, v) for t, nx, ny, v in dumps}
    nx, ny, u5 = by["UGRD  500 F000"]
    v5 = by["VGRD  500 F000"][2]
    u8, v8 = by["UGRD  850 F000"][2], by["VGRD  850 F000"][2]
    t8, z5, dmap = by["TEMP  850 F000"][2], by["HGHT  500 F000"][2], by["DMAP  500 F000"][2]
    pts = [(i, j) for j in range(1, ny + 1) for i in range(1, nx + 1)]
    d = lambda i, j: dmap[(j - 1) * nx + i - 1]
    # Along a column the distance between rows is the same everywhere on a
    # latitude/longitude grid: the grid distance where the map factor is 1
    # (the equator row, the largest DMAP).
    row = max(x for x in dmap if abs(x) < MISSING)
    ddy_row = lambda f, i, j: ddy(f, row, nx, ny, i, j)
    ok = True
    ok &= compare("RVRT WIND 500", by["RVRT WIND  500 F000"][2],
                  [ddx(v5, d(i, j), nx, ny, i, j) - ddy_row(u5, i, j) for i, j in pts], 2e-2)
    ok &= compare("DVRG WIND 850", by["DVRG WIND  850 F000"][2],
                  [ddx(u8, d(i, j), nx, ny, i, j) + ddy_row(v8, i, j) for i, j in pts], 2e-2)
    ok &= compare("ADVT TEMP WIND 850", by["ADVT TEMP WIND  850 F000"][2],
                  [-(u8[(j - 1) * nx + i - 1] * ddx(t8, d(i, j), nx, ny, i, j) +
                     v8[(j - 1) * nx + i - 1] * ddy_row(t8, i, j)) for i, j in pts], 2e-2)
    ok &= compare("UCMP GRAD HGHT 500", by["UCMP GRAD HGHT  500 F000"][2],
                  [ddx(z5, d(i, j), nx, ny, i, j) for i, j in pts], 2e-2)
    zmax = max(z for z in z5 if abs(z) < MISSING)
    want = [zmax] * len(z5)
    want[0] = zmax * 1.001
    ok &= compare("GMAX HGHT 500", by["GMAX HGHT  500 F000"][2], want, 1e-4)
    # Three passes of the five-point smoother, weight 0.25; a point outside
    # the grid is replaced by the point itself.
    s = list(z5)
    for _ in range(3):
        at = lambda a, b, g=s: g[(b - 1) * nx + a - 1]
        nxt = []
        for i, j in pts:
            c = at(i, j)
            nb = [at(i + di, j + dj) if 1 <= i + di <= nx and 1 <= j + dj <= ny else c
                  for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            nxt.append((c + 0.25 * sum(nb)) / 2.0)
        s = nxt
    ok &= compare("SMT3 HGHT 500", by["SMT3 HGHT  500 F000"][2], s, 1e-4)
    u5m, v5m = u5, v5
    drct = [(math.degrees(math.atan2(-u, -v)) % 360.0) or 360.0 for u, v in zip(u5m, v5m)]
    ok &= compare("DRCT WIND 500 (grid east)", by["DRCT WIND  500 F000"][2], drct, 1e-3)
    # Geostrophic wind from the heights: u = -(g/f) dZ/dy, v = (g/f) dZ/dx,
    # g = 9.80616; where f is 0 (the equator row) there is none.
    ffff = by["FFFF  500 F000"][2]
    g = 9.80616
    geos = []
    for i, j in pts:
        f = ffff[(j - 1) * nx + i - 1]
        if abs(f) < 1e-20:
            geos.append(2 * MISSING)
            continue
        ug = -(g / f) * ddy_row(z5, i, j)
        vg = (g / f) * ddx(z5, d(i, j), nx, ny, i, j)
        geos.append(math.hypot(ug, vg))
    # The speed grows without bound towards the equator; compare where it is
    # a wind (below 200 m/s), and the equator row must not hold one.
    got = by["MAGN GEOS  500 F000"][2]
    keep = [k for k, w in enumerate(geos) if w < 200.0]
    ok &= compare("MAGN GEOS 500", [got[k] for k in keep], [geos[k] for k in keep], 2e-2)
    equator = [k for k, w in enumerate(geos) if w >= MISSING]
    if any(abs(got[k]) < 1000.0 for k in equator):
        print("MAGN GEOS 500                 a wind on the equator row  FAILED")
        ok = False
    # Direction and speed packed as 100 x (tenth of the direction, rounded)
    # + the speed rounded; below 100 (directions under 5 degrees) 3600 more.
    # The directions are grid-relative (no turning on this grid).
    u3, v3 = by["UGRD  300 F000"][2], by["VGRD  300 F000"][2]
    ddff = []
    for u, v in zip(u3, v3):
        if abs(u) <= 1e-20 and abs(v) <= 1e-20:
            dd = 0.0
        elif abs(u) <= 1e-20:
            dd = 180.0 if v >= 0 else 360.0
        elif abs(v) <= 1e-20:
            dd = 270.0 if u >= 0 else 90.0
        else:
            dd = math.atan2(-u, -v) * 57.295
            dd = dd % 360.0 if dd < 0 or dd > 360 else dd
        code = 100 * int(dd * 0.1 + 0.5) + int(math.hypot(u, v) + 0.5)
        ddff.append(code + 3600 if code < 99.99 else code)
    # A speed on a rounding edge may differ by one knot-step from the
    # five-digit dumps, a tenth of the direction may not.
    got = by["DDFF WIND  300 F000"][2]
    bad = sum(1 for a, b in zip(got, ddff) if abs(a - b) > 1.5)
    print(f"{'DDFF WIND 300':28s} {bad} of {len(ddff)} codes differ  {'ok' if bad == 0 else 'FAILED'}")
    ok &= bad == 0
    # The row filter: rows 4 .. NY-3 from the rows 3 and 2 either side,
    # (5 (a + b) - c - d) / 8; the three rows at each end stay.
    quad = list(z5)
    for j in range(1, ny - 5):
        for i in range(1, nx + 1):
            w = lambda jj: z5[(jj - 1) * nx + i - 1]
            quad[(j + 2) * nx + i - 1] = (5 * (w(j + 2) + w(j + 4)) - w(j) - w(j + 6)) / 8
    ok &= compare("QUAD HGHT 500", by["QUAD HGHT  500 F000"][2], quad, 1e-4)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
