"""Reads the grid dumps that PEER.CMD writes to GRIDS.OUT, in the order of its
lines, keyed by the line's parameter and level: {(param, level): (nx, ny,
values)}, values first index fastest."""
import os

MACRO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "PEER.CMD")


def read_dumps(path):
    keys = [(line[0:4], line[5:9].strip()) for line in open(MACRO) if line.strip()]
    grids = []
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
            grids.append((nx, ny, values))
        k += 1
    if len(grids) != len(keys):
        raise SystemExit("%s holds %d dumps, %s asks for %d" % (path, len(grids), MACRO, len(keys)))
    return dict(zip(keys, grids))
