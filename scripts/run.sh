#!/usr/bin/env bash
# Installs what is missing, builds, prepares an installation folder and starts
# KESTOVARN on the bundled sample grid file.
#   scripts/run.sh [installation folder] [more arguments for the program]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
home=${1:-$root/run}
shift || true
mkdir -p "$home"
# The shipped files of a fresh installation; the user's own files stay.
cp -rn "$root/data/." "$home/"
cd "$home"
export KESTOVARN_HOME="$home"
if [ $# -eq 0 ]; then set -- SAMPLE.QAV; fi
exec "$root/build/kestovarn" "$@"
