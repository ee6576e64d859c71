#!/usr/bin/env python3
"""Builds the world map background files data/DATA/WORLD.MAP and
data/DATA/WRLD1.MAP from the Natural Earth country polygons that the npm
package world-atlas (version 2) ships as TopoJSON.

    npm install --prefix /tmp/wa world-atlas@2.0.2
    tools/worldmap/make_world_map.py /tmp/wa/node_modules/world-atlas data/DATA

WORLD.MAP, the plan-view background, is drawn from the 1:50m polygons;
WRLD1.MAP, the outline of the map selection panel, from the 1:110m ones.

What is drawn: every arc of the country polygons. An arc that belongs to one
country only is a coastline (or the shore of a sea that the polygons leave
open, such as the Caspian); an arc that two countries share is a border. The
cuts that Natural Earth makes along the 180th meridian and along the South
Pole edge of Antarctica are not lines on the earth and are left out, and so
are islets that tenths of a degree would flatten into a bar or a speck.

File layout (the world form of the map background files): records of 1000
bytes, each 250 pairs of little-endian 16-bit signed integers (latitude,
longitude) in tenths of a degree, longitudes west-positive. The last point of
each line carries the pen-up mark: its latitude is stored plus 5000 (minus
5000 when negative), so the segment to the next point is not drawn. After the
last point a pair with latitude 6666 ends the file; the rest of that record
is zero.
"""
import json
import os
import struct
import sys

RECORD_PAIRS = 250
PEN_UP_OFFSET = 5000
END_MARK = 6666


def decode_arcs(topo):
    """Absolute (lon, lat) points of every arc of a quantized topology."""
    (sx, sy), (tx, ty) = topo["transform"]["scale"], topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))
        arcs.append(pts)
    return arcs


def arc_indices(geometry):
    """Indices of the arcs a Polygon or MultiPolygon refers to."""
    rings = []
    if geometry["type"] == "Polygon":
        rings = geometry["arcs"]
    elif geometry["type"] == "MultiPolygon":
        for poly in geometry["arcs"]:
            rings.extend(poly)
    for ring in rings:
        for a in ring:
            yield a if a >= 0 else ~a


def artificial(p, q):
    """A segment along the 180th meridian or along the South Pole edge."""
    on_date_line = abs(abs(p[0]) - 180.0) < 1e-6 and abs(abs(q[0]) - 180.0) < 1e-6
    at_pole = p[1] < -89.9 and q[1] < -89.9
    return on_date_line or at_pole


def lines_of(topo):
    """The coastline and border lines of the countries object, as lists of
    (lat, lon) in tenths of a degree, west-positive, without repeated points."""
    arcs = decode_arcs(topo)
    used = sorted({i for g in topo["objects"]["countries"]["geometries"] for i in arc_indices(g)})
    lines = []
    for i in used:
        current = []
        pts = arcs[i]
        for k, p in enumerate(pts):
            if k > 0 and artificial(pts[k - 1], p):
                lines.append(current)
                current = []
            lat = round(p[1] * 10.0)
            lon = round(-p[0] * 10.0)
            if current and current[-1] == (lat, lon):
                continue
            current.append((lat, lon))
        lines.append(current)
    return [line for line in lines if len(line) >= 2 and not sliver(line)]


def sliver(line):
    """A closed line (an islet) that tenths of a degree flatten into a bar or
    a speck: one tenth or less from south to north or from west to east."""
    if line[0] != line[-1]:
        return False
    lats = [p[0] for p in line]
    lons = [p[1] for p in line]
    return max(lats) - min(lats) <= 1 or max(lons) - min(lons) <= 1


def encode(lines):
    pairs = []
    for line in lines:
        for k, (lat, lon) in enumerate(line):
            if k == len(line) - 1:
                lat = lat + PEN_UP_OFFSET if lat >= 0 else lat - PEN_UP_OFFSET
            pairs.append((lat, lon))
    pairs.append((END_MARK, 0))
    while len(pairs) % RECORD_PAIRS:
        pairs.append((0, 0))
    return b"".join(struct.pack("<hh", lat, lon) for lat, lon in pairs)


def write_map(atlas, source, out):
    with open(os.path.join(atlas, source), encoding="utf-8") as f:
        topo = json.load(f)
    lines = lines_of(topo)
    data = encode(lines)
    with open(out, "wb") as f:
        f.write(data)
    points = sum(len(line) for line in lines)
    print(f"{out}: {len(lines)} lines, {points} points, {len(data) // 1000} records")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    atlas, folder = sys.argv[1], sys.argv[2]
    write_map(atlas, "countries-50m.json", os.path.join(folder, "WORLD.MAP"))
    write_map(atlas, "countries-110m.json", os.path.join(folder, "WRLD1.MAP"))


if __name__ == "__main__":
    main()
