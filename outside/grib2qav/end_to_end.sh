#!/usr/bin/env bash
# The download and conversion chain in a fresh installation, as the File
# menu starts it:
#   TARVELD with the first line of GRIB/USER/REGGDL.001 puts SAMPLE.GRB2 into
#   GRIB/NWS/; NELMARIK32 writes JAN0287M00GFS.QAV; its dumps of HGHT 500 and
#   TEMP 850 at hour 24 agree with those of SAMPLE.QAV within 1 m and 0.05 K;
#   the same from the GRIB 1 SAMPLE.GRB; VOSTRANE32 OCTETS.WND joins the
#   four northern octants into a 289 x 73 grid whose HGHT 500 at 45N 10E lies
#   within 5 m of the sample's.
#     outside/grib2qav/end_to_end.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
(cd "$root/data" && find . -type f -print0) | while IFS= read -r -d '' f; do
  install -D -m 0644 "$root/data/$f" "$home/$f"
done
while read -r d; do mkdir -p "$home/$d"; done < "$root/scripts/installation_folders"
install -m 0755 "$build/BIN/"* "$home/BIN/"
install -m 0644 "$build/ARCHIVE/"* "$home/ARCHIVE/"
cp "$root/outside/grib2qav/CHK.CMD" "$home/MACROS/"
cd "$home"
run() { KESTOVARN_HOME="$home" QT_QPA_PLATFORM=offscreen "$build/kestovarn" "$@" > /dev/null; }
fail() { echo "FAILED: $*" >&2; exit 1; }

run SAMPLE.QAV CHK.
mv GRIDS.OUT SAMPLE.OUT

# The first selection line of the first regular GRIB category.
code=$(head -n 1 GRIB/USER/REGGDL.001 | cut -c1-8 | sed 's/ *$//')
BIN/TARVELD "$code.DAT"
[ -f GRIB/NWS/SAMPLE.GRB2 ] || fail "TARVELD $code.DAT did not put SAMPLE.GRB2 into GRIB/NWS"
BIN/NELMARIK32
[ -f JAN0287M00GFS.QAV ] || fail "NELMARIK32 did not write JAN0287M00GFS.QAV"
run JAN0287M00GFS.QAV CHK.
python3 "$root/outside/grib2qav/compare_dumps.py" SAMPLE.OUT GRIDS.OUT 1.0 0.05 || fail "GRIB 2 dumps differ"

# The GRIB 1 file in place of the GRIB 2 one.
rm -f GRIB/NWS/* JAN0287M00GFS.QAV GRIDS.OUT
cp ARCHIVE/SAMPLE.GRB GRIB/NWS/
BIN/NELMARIK32
run JAN0287M00GFS.QAV CHK.
python3 "$root/outside/grib2qav/compare_dumps.py" SAMPLE.OUT GRIDS.OUT 1.0 0.05 || fail "GRIB 1 dumps differ"

# The WAFS octants of the northern hemisphere.
mkdir -p GRIB/WAFS
cp ARCHIVE/WAFS_?.GRB GRIB/WAFS/
BIN/VOSTRANE32 OCTETS.WND
[ -f JAN0287M00WND.QAV ] || fail "VOSTRANE32 did not write JAN0287M00WND.QAV"
rm -f GRIDS.OUT
run JAN0287M00WND.QAV CHK.
python3 "$root/outside/grib2qav/compare_dumps.py" --wafs-north SAMPLE.OUT GRIDS.OUT JAN0287M00WND.QAV 5.0 || fail "WAFS area differs"
echo "download and conversion chain: all checks passed"
