#!/usr/bin/env bash
# Makes the peer tables of the potential-vorticity tests again from the
# bundled sample: the dumps of PEER.CMD, then
#   pv_layer_grads.txt   GrADS (scripts/setup.sh --peers) running pv_layer.gs
#   ertel_500_formula.txt the formula of NCL pot_vort_isobaric by hand
#                         (ertel_formula.py)
#   tools/peers/run.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
(cd "$root/data" && find . -type f -print0) | while IFS= read -r -d '' f; do
  install -D -m 0644 "$root/data/$f" "$home/$f"
done
while read -r d; do mkdir -p "$home/$d"; done < "$root/scripts/installation_folders"
cp "$here/PEER.CMD" "$home/MACROS/"
(cd "$home" && KESTOVARN_HOME="$home" QT_QPA_PLATFORM=offscreen "$build/kestovarn" SAMPLE.QAV PEER. >/dev/null)
python3 "$here/ertel_formula.py" "$home/GRIDS.OUT" "$here/ertel_500_formula.txt"
python3 "$here/to_grads.py" "$home/GRIDS.OUT" "$home"
cp "$here/pv_layer.gs" "$home/"
(cd "$home" && grads -blc "run pv_layer.gs sample.ctl layer.txt" >/dev/null)
cp "$home/layer.txt" "$here/pv_layer_grads.txt"
echo "wrote $here/pv_layer_grads.txt and $here/ertel_500_formula.txt"
