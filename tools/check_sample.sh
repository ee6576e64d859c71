#!/usr/bin/env bash
# Makes the sample grid file again from the model output it was made from and
# compares it byte for byte with the committed data/SAMPLE.QAV.
#   tools/check_sample.sh <qavwrite program>
# Exits 77 (skipped) where the model output is not beside the checkout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/../shared/data/sample-global/model.dat"
if [ ! -f "$src" ]; then
  echo "no model output at $src: check skipped"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/make_sample.py" "$src" "$1" "$out/SAMPLE.QAV"
if ! cmp "$out/SAMPLE.QAV" "$root/data/SAMPLE.QAV"; then
  echo "data/SAMPLE.QAV differs from what tools/make_sample.py makes: run it again and commit the result"
  exit 1
fi
echo "data/SAMPLE.QAV is what tools/make_sample.py makes"
