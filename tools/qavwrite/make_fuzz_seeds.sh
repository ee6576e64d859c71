#!/usr/bin/env bash
# Builds the seed files of the grid-file fuzz target with qavwrite:
#   tools/qavwrite/make_fuzz_seeds.sh <qavwrite program> <output folder>
set -euo pipefail
qw=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# Three grids of little-endian reals (latitudes, heights, temperatures) of
# 10 x 8 points in grids.raw and of 20 x 15 points in wide.raw.
python3 - "$work" <<'PY'
import struct, sys
for name, nx, ny in (("grids.raw", 10, 8), ("wide.raw", 20, 15)):
    vals = []
    for f in (lambda i, j: -90 + 5 * (j - 1),
              lambda i, j: 5500 + 3 * i - 7 * j,
              lambda i, j: 250 + 0.5 * i + 0.25 * j * j):
        vals += [f(i, j) for j in range(1, ny + 1) for i in range(1, nx + 1)]
    open(sys.argv[1] + "/" + name, "wb").write(struct.pack("<%df" % len(vals), *vals))
PY
cat > "$work/list" <<LIST
ALAT SFC 0 grids.raw 0
HGHT 500 0 grids.raw 320
TEMP 850 6 grids.raw 640
TEMP 0000 12 grids.raw 640
LIST
cat > "$work/wide" <<LIST
ALAT SFC 0 wide.raw 0
HGHT 500 0 wide.raw 1200
TEMP 850 6 wide.raw 2400
TEMP 0000 12 wide.raw 2400
LIST
cat > "$work/prob" <<LIST
ALAT SFC 0 grids.raw 0 0 0 0
PROB 500 12 grids.raw 320 2 0.5 1.5
LIST
gds=0,10,8,-55000,0,128,-90000,45000,5000,5000,0
"$qw" --out "$out/v2-blocks.qav" --version 2 --model TST --grid-number 255 --nx 10 --ny 8 --gds $gds \
  --nent 3 --manifest "$work/list" >/dev/null
"$qw" --out "$out/v2-prob.qav" --version 2 --model TST --grid-number 255 --nx 10 --ny 8 --gds $gds \
  --nent 4 --probability --packing 181a --manifest "$work/prob" >/dev/null
"$qw" --out "$out/v1-maptype.qav" --version 1 --model GLB --grid-number 65 --nx 10 --ny 8 \
  --nent 3 --packing 100 --manifest "$work/list" >/dev/null
"$qw" --out "$out/v1-3recs.qav" --version 1 --model GLB --grid-number 65 --nx 20 --ny 15 \
  --nent 4 --records-per-grid 3 --manifest "$work/wide" >/dev/null
