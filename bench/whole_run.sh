#!/usr/bin/env bash
# Whole runs of the program, timed from start to end with hyperfine, and the
# peak memory of the one-picture run:
#   - start, open the bundled sample, one display ("HGHT  500"), its PNG, end;
#   - start, open the sample, an empty macro, end.
#   bench/whole_run.sh [build folder] [hyperfine options...]
# The build folder (default build/) must hold kestovarn. The runs take place
# in a scratch installation folder, without a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
program="$build/kestovarn"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing (scripts/setup.sh installs it)" >&2; exit 1; }

home=$(mktemp -d /tmp/kest-whole-run-XXXXXX)
trap 'rm -rf "$home"' EXIT
cp -r "$root/data/." "$home/"
for d in DATA USER MACROS GRIB/USER OBS MAPFIL PRTFIL HELP DOC BATCH; do mkdir -p "$home/$d"; done
: > "$home/MACROS/NONE.CMD"
export KESTOVARN_HOME="$home" QT_QPA_PLATFORM=offscreen

cd "$home"
hyperfine --warmup 3 --min-runs 20 -N "$@" \
  -n "one display with its PNG" "$program SAMPLE.QAV S500." \
  -n "empty macro" "$program SAMPLE.QAV NONE."

peak=$(/usr/bin/time -f %M "$program" SAMPLE.QAV S500. 2>&1 >/dev/null | tail -1)
echo "peak memory of the one-picture run: $((peak / 1024)) MiB ($peak KiB)"
