#!/usr/bin/env bash
# Installs what is missing, builds, prepares an installation folder and starts
# KESTOVARN in it.
#   scripts/run.sh [installation folder] [arguments for the program]
# Without arguments for the program: with a display, the interactive program
# with the bundled sample grid file open, ready for a typed "HGHT"; without a
# display, the sample run unattended (the macro MACROS/S500.CMD draws the
# 500 hPa heights and saves them as a picture), and the picture's path is
# printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Only what an installation folder holds is built (the program, its window
# kit, the print program and the outside programs with their archive); the
# tests and benchmarks are built by scripts/test.sh, in the same build tree
# with the same options.
. "$root/scripts/plain_options.sh"
"$root/scripts/build.sh" "$root/build" "${plain_options[@]}" -- installation
home=${1:-$root/run}
shift || true
mkdir -p "$home"
home=$(cd "$home" && pwd)

# The shipped files of a fresh installation; files already there (the user's
# own or changed ones) stay as they are.
(cd "$root/data" && find . -type f -print0) | while IFS= read -r -d '' f; do
  [ -e "$home/$f" ] || install -D -m 0644 "$root/data/$f" "$home/$f"
done
# The folders of an installation (the GRIB folders of settings lines 1 to 3
# among them, so that the converters find their input folders at once).
while read -r d; do mkdir -p "$home/$d"; done < "$root/scripts/installation_folders"
# The print program of saved pages (BATCH\KOLVENT), always the one just built.
install -m 0755 "$root/build/kolvent" "$home/BATCH/KOLVENT"
# The outside programs of the File menu (BIN\: the downloader TARVELD, the
# GRIB converters NELMARIK32, NUSKETTAVI32, VOSTRANE32, the observation
# converter BRELLOK) and the archive the downloader copies from (ARCHIVE\),
# always the ones just built.
for p in "$root/build/BIN/"*; do install -m 0755 "$p" "$home/BIN/"; done
for f in "$root/build/ARCHIVE/"*; do install -m 0644 "$f" "$home/ARCHIVE/"; done

cd "$home"
export KESTOVARN_HOME="$home"
program="$root/build/kestovarn"
if [ $# -gt 0 ]; then exec "$program" "$@"; fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec "$program" --open SAMPLE.QAV
fi

echo "No display: running the sample unattended (log: $home/KESTOVARN.LOG)"
stamp=$(mktemp)
status=0
QT_QPA_PLATFORM=offscreen "$program" SAMPLE.QAV S500. || status=$?
picture=$(find "$home" -type f -iname 'H500.*' -newer "$stamp" -print -quit)
rm -f "$stamp"
if [ "$status" -ne 0 ] || [ -z "$picture" ]; then
  echo "The sample run did not save its picture (exit status $status); see $home/KESTOVARN.LOG" >&2
  exit $(( status != 0 ? status : 1 ))
fi
echo "The 500 hPa heights of the sample are in $picture"
