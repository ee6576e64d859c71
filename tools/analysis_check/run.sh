#!/usr/bin/env bash
# Runs the CHK macro on the bundled sample in a fresh installation and checks
# its dumps against our own computation.
#   tools/analysis_check/run.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
(cd "$root/data" && find . -type f -print0) | while IFS= read -r -d '' f; do
  install -D -m 0644 "$root/data/$f" "$home/$f"
done
while read -r d; do mkdir -p "$home/$d"; done < "$root/scripts/installation_folders"
cp "$root/tools/analysis_check/CHK.CMD" "$home/MACROS/"
# The contour plot of DMAP (the map factor, nearly constant over the plot) is
# refused for its specification, which makes the run end 3; its dump is
# written before, and the dumps are what this check compares.
(cd "$home" && KESTOVARN_HOME="$home" QT_QPA_PLATFORM=offscreen "$build/kestovarn" SAMPLE.QAV CHK.) || [ $? -eq 3 ]
python3 "$root/tools/analysis_check/compare.py" "$home/GRIDS.OUT"
