#!/usr/bin/env python3
"""The isobaric Ertel potential vorticity at 500 hPa on the sample by the
formula of NCL 6.6 pot_vort_isobaric (NCL itself is not installable here; this
is the same computation written out by hand):
    theta = T (1000/p)^0.2857
    PV = -g (zeta + f) d(theta)/dp + g (dv/dp d(theta)/dx - du/dp d(theta)/dy)
with g = 9.80665, d/dp centred between 700 and 300 hPa (center_finite_diff_n),
horizontal derivatives centred on the sphere of radius 6371220 m
(grad_latlon_cfd), zeta = dv/dx - du/dy + u tan(lat)/a (uv2vr_cfd) and
f = 2 x 7.292e-5 sin(lat). Writes lat, lon and 1e4 x PV at every fifth degree
from 30 N to 65 N.
    tools/peers/ertel_formula.py <GRIDS.OUT> <table>
"""
import math
import sys

from dumps import read_dumps

G, A, OMEGA, KAPPA = 9.80665, 6371220.0, 7.292e-5, 0.2857


def main():
    d = read_dumps(sys.argv[1])
    nx, ny, _ = d[("TMPK", "500")]
    at = lambda g, i, j: g[j * nx + i]
    th = {p: [t * (1000.0 / float(p)) ** KAPPA for t in d[("TMPK", p)][2]] for p in ("700", "500", "300")}
    u = {p: d[("UGRD", p)][2] for p in ("700", "500", "300")}
    v = {p: d[("VGRD", p)][2] for p in ("700", "500", "300")}
    dp = (300.0 - 700.0) * 100.0
    rows = []
    for lat in range(30, 70, 5):
        j = (lat + 90) // 5
        phi = math.radians(lat)
        dx = 2.0 * A * math.cos(phi) * math.radians(5.0)
        dy = 2.0 * A * math.radians(5.0)
        for lon in range(5, 360, 30):
            i = lon // 5
            ddx = lambda g: (at(g, i + 1, j) - at(g, i - 1, j)) / dx
            ddy = lambda g: (at(g, i, j + 1) - at(g, i, j - 1)) / dy
            dthdp = (at(th["300"], i, j) - at(th["700"], i, j)) / dp
            dudp = (at(u["300"], i, j) - at(u["700"], i, j)) / dp
            dvdp = (at(v["300"], i, j) - at(v["700"], i, j)) / dp
            zeta = ddx(v["500"]) - ddy(u["500"]) + at(u["500"], i, j) * math.tan(phi) / A
            f = 2.0 * OMEGA * math.sin(phi)
            pv = -G * (zeta + f) * dthdp + G * (dvdp * ddx(th["500"]) - dudp * ddy(th["500"]))
            rows.append("%d %d %.6e" % (lat, lon, 1e4 * pv))
    with open(sys.argv[2], "w") as f:
        f.write("* lat lon 1e4xPV at 500 hPa, the formula of NCL pot_vort_isobaric\n")
        f.write("\n".join(rows) + "\n")


main()
