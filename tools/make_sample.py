#!/usr/bin/env python3
"""Builds the bundled sample grid file data/SAMPLE.QAV from the GrADS sample
model output (72 x 46 global 5-degree grid, five daily times from
2 January 1987 00 UTC, seven pressure levels).

    tools/make_sample.py <model.dat> <qavwrite program> <output.QAV>

The times become forecast hours 0, 24, 48, 72 and 96 of the run of
2 January 1987 00 UTC. Stored fields:

  HGHT, TEMP, UGRD, VGRD at 1000 850 700 500 300 200 100 hPa
  SPFH at 1000 850 700 500 300 hPa
  PRES (surface pressure, hPa), TEMP (skin temperature, K) and
  TPCP (precipitation of the day, mm) at " SFC"
  the map-constant fields ALAT, ALON, FFFF, DMAP, EDIR, CLAT, MSG0 at " SFC", hour 0

The program's latitude/longitude grids have one mesh length for both
directions, so the 4-degree rows of the source are interpolated linearly in
latitude to 5-degree rows (37 rows from 90 S to 90 N). The file's grid runs
from 0 to 360 E: a 73rd column repeats the first, so that contours close
across the strip from 355 E to 360 E (the British Isles, Iberia, West
Africa) instead of leaving it blank.

Points below the ground are undefined in the source; the QAV format has no
missing code, so they are filled the way model post-processors do it: from
the next level above, temperature with the standard lapse rate of
6.5 K/km along the pressure drop (T = T_above * (p / p_above)^(R*gamma/g)),
height with the hypsometric equation for the mean of the two temperatures,
winds and specific humidity copied from the level above.

Longitudes in ALON are west-positive degrees (-180..180), the convention of
the whole program.
"""
import array
import math
import os
import subprocess
import sys
import tempfile

NX, NY_SRC = 72, 46        # source: 5 degrees of longitude, 4 of latitude
NX_OUT = NX + 1            # file: the first column again at 360 E
NY, DLAT = 37, 5.0         # file: 5 by 5 degrees (the program's latitude/longitude
                           # grids have one mesh length for both directions)
LEVELS = [1000, 850, 700, 500, 300, 200, 100]
UNDEF_LIMIT = -1.0e30
RD, G, GAMMA = 287.05, 9.80665, 0.0065
OMEGA, RADIUS = 7.292e-5, 6371200.0


def level_code(p):
    return "%4d" % p


def read_grids(path):
    data = array.array("f")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder != "little":
        data.byteswap()
    n = NX * NY_SRC
    if len(data) != 180 * n:
        sys.exit("model.dat: expected %d values, found %d" % (180 * n, len(data)))
    return [data[k * n:(k + 1) * n] for k in range(180)]


def to_five_degrees(g):
    """Interpolates a source grid (4-degree rows) linearly in latitude to the
    file's 5-degree rows."""
    out = array.array("f", [0.0] * (NX * NY))
    for k in range(NY):
        y = (DLAT * k) / 4.0  # fractional source row
        j0 = min(int(y), NY_SRC - 2)
        t = y - j0
        for i in range(NX):
            out[k * NX + i] = (1.0 - t) * g[j0 * NX + i] + t * g[(j0 + 1) * NX + i]
    return out


def wrap_around(g):
    """Adds the 73rd column, a copy of the first (0 E again at 360 E)."""
    out = array.array("f")
    for k in range(len(g) // NX):
        out.extend(g[k * NX:(k + 1) * NX])
        out.append(g[k * NX])
    return out


def fill_below_ground(fields):
    """fields: dict var -> list of level grids (bottom first). Fills undefined
    points from the level above."""
    nlev_q = len(fields["Q"])
    for k in range(len(LEVELS) - 2, -1, -1):  # from 850 down to 1000
        p, pa = LEVELS[k], LEVELS[k + 1]
        T, Ta = fields["T"][k], fields["T"][k + 1]
        Z, Za = fields["Z"][k], fields["Z"][k + 1]
        for i in range(len(T)):
            if T[i] < UNDEF_LIMIT or Z[i] < UNDEF_LIMIT:
                t = Ta[i] * (p / pa) ** (RD * GAMMA / G)
                T[i] = t
                Z[i] = Za[i] - RD * 0.5 * (t + Ta[i]) / G * math.log(p / pa)
            for v in ("U", "V"):
                if fields[v][k][i] < UNDEF_LIMIT:
                    fields[v][k][i] = fields[v][k + 1][i]
            if k < nlev_q - 1 and fields["Q"][k][i] < UNDEF_LIMIT:
                fields["Q"][k][i] = fields["Q"][k + 1][i]
    for v, grids in fields.items():
        for g in grids:
            for i in range(len(g)):
                if g[i] < UNDEF_LIMIT:
                    sys.exit("undefined point left in %s" % v)


def map_constants():
    lat, lon, f, dmap, edir, clat, msg0 = ([] for _ in range(7))
    dlon = math.radians(5.0)
    for j in range(NY):
        phi = -90.0 + DLAT * j
        # At the poles the east-west spacing vanishes; keep the spacing of the
        # neighbouring row so that derivatives stay finite there.
        c = max(math.cos(math.radians(phi)), math.cos(math.radians(90.0 - DLAT)))
        for i in range(NX_OUT):
            lam = 5.0 * (i % NX)
            lat.append(phi)
            lon.append(-(lam - 360.0 if lam > 180.0 else lam))
            f.append(2.0 * OMEGA * math.sin(math.radians(phi)))
            dmap.append(RADIUS * c * dlon)
            edir.append(0.0)
            clat.append(math.cos(math.radians(phi)))
            msg0.append(1.0)
    return {"ALAT": lat, "ALON": lon, "FFFF": f, "DMAP": dmap, "EDIR": edir, "CLAT": clat, "MSG0": msg0}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    src, qavwrite, out = sys.argv[1:]
    grids = read_grids(src)
    tmp = tempfile.mkdtemp(prefix="kestsample")
    raw_path = os.path.join(tmp, "fields.raw")
    manifest = []
    raw = array.array("f")

    def add(param, level, hour, values):
        manifest.append("%-4s %-4s %d %s %d" % (param, level, hour, raw_path, len(raw) * 4))
        raw.extend(array.array("f", values))

    for t in range(5):
        base = t * 36
        k = base
        fields = {}
        ps = grids[k]; k += 1
        for v, n in (("U", 7), ("V", 7), ("Z", 7), ("T", 7), ("Q", 5)):
            fields[v] = [array.array("f", grids[k + m]) for m in range(n)]
            k += n
        ts = grids[k]; k += 1
        pr = grids[k]; k += 1
        fill_below_ground(fields)
        for v in fields:
            fields[v] = [wrap_around(to_five_degrees(g)) for g in fields[v]]
        ps, ts, pr = (wrap_around(to_five_degrees(g)) for g in (ps, ts, pr))
        hour = 24 * t
        for code, v in (("HGHT", "Z"), ("TEMP", "T"), ("UGRD", "U"), ("VGRD", "V"), ("SPFH", "Q")):
            for m, g in enumerate(fields[v]):
                add(code, level_code(LEVELS[m]), hour, g)
        add("PRES", " SFC", hour, ps)
        add("TEMP", " SFC", hour, ts)
        add("TPCP", " SFC", hour, [max(0.0, x) * 1000.0 for x in pr])
    for code, values in map_constants().items():
        add(code, " SFC", 0, values)

    if sys.byteorder != "little":
        raw.byteswap()
    with open(raw_path, "wb") as f:
        f.write(raw.tobytes())
    man_path = os.path.join(tmp, "manifest.txt")
    with open(man_path, "w") as f:
        f.write("\n".join(manifest) + "\n")
    # Latitude/longitude grid, GRIB grid-description words: rows run south to
    # north in the file, so the last latitude of the description (word 7) is
    # that of row 1, as the converters write it.
    gds = [0, NX_OUT, NY, 90000, 0, 128, -90000, 360000, 5000, 5000, 0]
    cmd = [qavwrite, "--out", out, "--version", "2", "--model", "GLB", "--grid-number", "255",
           "--nx", str(NX_OUT), "--ny", str(NY), "--gds", ",".join(str(w) for w in gds),
           "--run", "1987010200", "--nent", "64", "--manifest", man_path]
    subprocess.run(cmd, check=True)
    print("wrote %s: %d fields" % (out, len(manifest)))


if __name__ == "__main__":
    main()
