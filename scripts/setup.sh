#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (idempotent):
# as root directly, otherwise through sudo. Skips apt-get when everything is
# already there.
set -euo pipefail
pkgs=(g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev xvfb xauth python3 pkg-config libproj-dev ccache zlib1g-dev
      libfontconfig-dev hyperfine libeccodes-dev
      fonts-liberation2 metar fusefat dosfstools)
# (fonts-liberation2: the other fonts of the test that the pictures and the
# window do not depend on the machine's fonts; the program brings its own.
# metar: Debian's METAR decoder, the independent peer the observation
# converter's decoding is checked against.
# fusefat, dosfstools: a FAT disk image mounted through FUSE, on which the
# writing routine is tried as on a disk that keeps no modes.)
# --look adds what a developer uses to drive the window under Xvfb and look
# at it (xdotool, xwd, ImageMagick, the openbox window manager that maximises
# and resizes it as a desktop does with wmctrl, poppler's pdftoppm for printed pages);
# the build and the tests do not need them.
if [ "${1:-}" = "--look" ]; then
  pkgs+=(xdotool x11-apps imagemagick openbox wmctrl poppler-utils)
fi
# --stations adds the sources of tools/stations/make_stnid.py, which writes the
# committed station tables (and npm, with which it fetches OurAirports' list);
# the build and the tests do not need them.
if [ "${1:-}" = "--stations" ]; then
  pkgs+=(weather-util-data metview-data iso-codes python3-gdbm npm)
fi
# --peers adds GrADS, which runs tools/peers/pv_layer.gs to write the committed
# table the layer potential-vorticity test compares with; the build and the
# tests do not need it.
if [ "${1:-}" = "--peers" ]; then
  pkgs+=(grads)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
