#!/usr/bin/env python3
"""Writes the dumped fields of the sample (PEER.CMD) as a GrADS data set: one
little-endian 32-bit binary file and its descriptor, the 73 x 37 global
5-degree grid from 0 E and 90 S.
    tools/peers/to_grads.py <GRIDS.OUT> <folder>
"""
import os
import struct
import sys

from dumps import read_dumps

NAMES = [("TMPK", "850", "t850"), ("TMPK", "500", "t500"), ("UGRD", "850", "u850"), ("UGRD", "500", "u500"),
         ("VGRD", "850", "v850"), ("VGRD", "500", "v500")]


def main():
    dumps = read_dumps(sys.argv[1])
    out = sys.argv[2]
    nx, ny, _ = dumps[("TMPK", "850")]
    with open(os.path.join(out, "sample.bin"), "wb") as f:
        for param, level, _ in NAMES:
            f.write(struct.pack("<%df" % (nx * ny), *dumps[(param, level)][2]))
    with open(os.path.join(out, "sample.ctl"), "w") as f:
        f.write("dset ^sample.bin\noptions little_endian\nundef 9.9e31\n")
        f.write("xdef %d linear 0 5\nydef %d linear -90 5\nzdef 1 levels 1000\n" % (nx, ny))
        f.write("tdef 1 linear 00z02jan1987 1dy\nvars %d\n" % len(NAMES))
        for _, _, name in NAMES:
            f.write("%s 0 99 %s\n" % (name, name))
        f.write("endvars\n")


main()
