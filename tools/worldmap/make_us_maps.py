#!/usr/bin/env python3
"""Builds the map background files data/DATA/USA.MAP and data/DATA/ALASKA.MAP
(the choices USA and ALASKA of line 9 of USER/KESTCFG.DAT) from
data/DATA/WORLD.MAP (made by make_world_map.py) and the U.S. Census Bureau
cartographic boundaries that the npm package us-atlas (version 3) ships as
TopoJSON, unprojected, at 1:10m.

    npm install --prefix /tmp/usmap us-atlas@3.0.1
    tools/worldmap/make_us_maps.py /tmp/usmap/node_modules data/DATA

USA.MAP holds every line of WORLD.MAP (the coastlines, country borders and
lakes of the world) and the borders between the states of the USA; ALASKA.MAP
every line of WORLD.MAP and the borders between the boroughs and census areas
of Alaska. A border is an arc that two states (boroughs) share; the arcs of
one state only are its coast or the country's border, which WORLD.MAP holds
already, so nothing is drawn twice. The file layout is WORLD.MAP's (see
make_world_map.py).
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_world_map import (END_MARK, PEN_UP_OFFSET, RECORD_PAIRS, arc_indices,  # noqa: E402
                            decode_arcs, encode, load)


def world_lines(path):
    """The lines of a map file of the world form, as lists of (lat, lon)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) % (4 * RECORD_PAIRS):
        sys.exit(f"{path}: {len(data)} bytes, no whole number of records")
    lines, current = [], []
    for at in range(0, len(data), 4):
        lat, lon = struct.unpack_from("<hh", data, at)
        if lat == END_MARK:
            break
        ends = abs(lat) >= 3000
        if ends:
            lat = lat - PEN_UP_OFFSET if lat > 0 else lat + PEN_UP_OFFSET
        current.append((lat, lon))
        if ends:
            lines.append(current)
            current = []
    if current:
        sys.exit(f"{path}: the last line has no pen-up mark")
    return lines


def shared_borders(topo, layer, chosen):
    """The arcs that two chosen geometries of a layer share, as lines of
    (lat, lon) in tenths of a degree, west-positive, without repeated
    points."""
    arcs = decode_arcs(topo)
    users = {}
    for g in topo["objects"][layer]["geometries"]:
        if not chosen(g):
            continue
        for i in set(arc_indices(g)):
            users[i] = users.get(i, 0) + 1
    lines = []
    for i in sorted(k for k, n in users.items() if n >= 2):
        line = []
        for lon, lat in arcs[i]:
            p = (round(lat * 10.0), round(-lon * 10.0))
            if not line or line[-1] != p:
                line.append(p)
        if len(line) >= 2:
            lines.append(line)
    return lines


def write_map(lines, extra, out, what):
    data = encode(lines + extra)
    with open(out, "wb") as f:
        f.write(data)
    print(f"{out}: {len(lines) + len(extra)} lines ({len(extra)} {what}, "
          f"{sum(len(x) for x in extra)} points), {len(data) // 1000} records")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    modules, folder = sys.argv[1:]
    world = world_lines(os.path.join(folder, "WORLD.MAP"))
    states = load(os.path.join(modules, "us-atlas", "states-10m.json"))
    counties = load(os.path.join(modules, "us-atlas", "counties-10m.json"))
    state_borders = shared_borders(states, "states", lambda g: True)
    alaska_borders = shared_borders(counties, "counties", lambda g: str(g.get("id", "")).startswith("02"))
    write_map(world, state_borders, os.path.join(folder, "USA.MAP"), "state border lines")
    write_map(world, alaska_borders, os.path.join(folder, "ALASKA.MAP"), "Alaska borough border lines")


if __name__ == "__main__":
    main()
