#!/usr/bin/env python3
"""Compares the grid dumps (GRIDS.OUT) of two runs of the program.

    compare_dumps.py <GRIDS.OUT of the sample> <GRIDS.OUT of a converted file> <tolerance> ...
    compare_dumps.py --wafs-north <GRIDS.OUT of the sample> <GRIDS.OUT of the WND area> <its QAV> <tolerance>

The tolerances are given in the order of the dumps (HGHT 500 in m, TEMP 850
in degrees); exit status 1 when a dump differs in size or by more than its
tolerance anywhere. With --wafs-north the grid file of the area (the four
northern WAFS octants from 30W, 1.25 degrees, from the equator) must be
289 x 73 and the first dump agree with the sample's (5 degrees from 90S, 0E)
at 45N 10E.
"""
import struct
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


def wafs_north(sample, area, qav, tol):
    with open(qav, "rb") as f:
        head = f.read(16)
    ixwst, ixest, iysth, iynth = struct.unpack("<4h", head[8:16])
    nx, ny = ixest - ixwst + 1, iynth - iysth + 1
    sx, _, a = read_dumps(sample)[0]
    mx, my, b = read_dumps(area)[0]
    # The program reads a grid of more than 5000 points thinned to every
    # stride-th point of every stride-th row.
    stride = (nx - 1) // (mx - 1)
    if (nx, ny) != (289, 73) or (mx - 1) * stride != nx - 1 or (my - 1) * stride != ny - 1 or 36 % stride or 32 % stride:
        print("WAFS area %dx%d in the file, %dx%d in the dump" % (nx, ny, mx, my))
        return 1
    want = a[27 * sx + 2]  # 45N 10E: row (45 + 90) / 5, column 10 / 5
    got = b[(36 // stride) * mx + 32 // stride]  # row 45 / 1.25, column (10 + 30) / 1.25
    print("WAFS area %dx%d (read every %d), HGHT 500 at 45N 10E %.1f against the sample's %.1f" %
          (nx, ny, stride, got, want))
    return 0 if abs(got - want) <= tol else 1


def main():
    if sys.argv[1] == "--wafs-north":
        return wafs_north(sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5]))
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
