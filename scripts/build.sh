#!/usr/bin/env bash
# Configures and builds one build tree:
#   scripts/build.sh <dir> [cmake options...] [-- targets...]
# Without targets, everything of the tree is built.
# KEST_JOBS sets the number of parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
options=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
  options+=("$1"); shift
done
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
# ccache, when present, keeps rebuilds of unchanged sources cheap; the base
# directory makes its hits independent of where the checkout lies.
if command -v ccache >/dev/null; then
  gen+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD"
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${gen[@]}" "${options[@]}" >/dev/null
else
  cmake "$dir" "${options[@]}" >/dev/null
fi
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j "${KEST_JOBS:-$(nproc)}" --target "${targets[@]}"
else
  cmake --build "$dir" -j "${KEST_JOBS:-$(nproc)}"
fi
