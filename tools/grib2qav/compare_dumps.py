#!/usr/bin/env python3
"""Compares the grid dumps (GRIDS.OUT) of two runs of the program.

    compare_dumps.py <GRIDS.OUT of the sample> <GRIDS.OUT of a converted file> <tolerance> ...
    compare_dumps.py --wafs-north <GRIDS.OUT of the sample> <GRIDS.OUT of the WND area> <tolerance>

The tolerances are given in the order of the dumps (HGHT 500 in m, TEMP 850
in degrees); exit status 1 when a dump differs in size or by more than its
tolerance anywhere. With --wafs-north the first dump of the area (the four
northern WAFS octants from 30W, 1.25 degrees, from the equator) must be
289 x 73 and agree with the sample's (5 degrees from 90S, 0E) at 45N 10E.
"""
import sys


def read_dumps(path):
    dumps = []
    lines = open(path, encoding="latin-1").read().split("\n")
    k = 0
    while k < len(lines):
        if lines[k].startswith(" NX,NY,PARAM"):
            fields = lines[k].split("=")[1].split()
            nx, ny = int(fields[0]), int(fields[1])
            values = []
            k += 1
            while not lines[k].startswith(" ----END GRID----"):
                line = lines[k]
                values += [float(line[p:p + 11]) for p in range(0, len(line) - 10, 11)]
                k += 1
            dumps.append((nx, ny, values))
        k += 1
    return dumps


def wafs_north(sample, area, tol):
    nx, _, a = read_dumps(sample)[0]
    mx, my, b = read_dumps(area)[0]
    want = a[27 * nx + 2]  # 45N 10E: row (45 + 90) / 5, column 10 / 5
    got = b[36 * mx + 32]  # row 45 / 1.25, column (10 + 30) / 1.25
    print("WAFS area %dx%d, HGHT 500 at 45N 10E %.1f against the sample's %.1f" % (mx, my, got, want))
    return 0 if (mx, my) == (289, 73) and abs(got - want) <= tol else 1


def main():
    if sys.argv[1] == "--wafs-north":
        return wafs_north(sys.argv[2], sys.argv[3], float(sys.argv[4]))
    want, got = read_dumps(sys.argv[1]), read_dumps(sys.argv[2])
    tolerances = [float(t) for t in sys.argv[3:]]
    if len(want) != len(tolerances) or len(got) != len(tolerances):
        print("expected %d dumps, found %d and %d" % (len(tolerances), len(want), len(got)))
        return 1
    bad = False
    for k, tol in enumerate(tolerances):
        (nx, ny, a), (mx, my, b) = want[k], got[k]
        if (nx, ny) != (mx, my) or len(a) != len(b):
            print("dump %d: %dx%d against %dx%d" % (k + 1, nx, ny, mx, my))
            bad = True
            continue
        worst = max(abs(x - y) for x, y in zip(a, b))
        print("dump %d: %dx%d, largest difference %.4g (tolerance %g)" % (k + 1, nx, ny, worst, tol))
        bad |= worst > tol
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
