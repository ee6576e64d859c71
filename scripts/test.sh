#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the window tests on
# the offscreen platform, and once more on a virtual X display); then again under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the program and two
# test programs once more with link-time optimisation, where two different
# definitions of one name are an error; then each fuzz target for a bounded
# time, KEST_JOBS of them at once. Compiler warnings are errors throughout.
# KEST_JOBS limits the parallel jobs (default: every processor);
# KEST_FUZZ_SECONDS the time of each fuzz target (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs=${KEST_JOBS:-$(nproc)}
export KEST_JOBS=$jobs

echo "== layers: every include reaches only the folders docs/layers.txt allows"
python3 tools/check_layers.py

echo "== build and test"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEST_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the main window's tests on a virtual X display"
KEST_TEST_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/test_app --gtest_filter='Gui*'

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-san -DCMAKE_BUILD_TYPE=Debug -DKEST_SANITIZE=ON -DKEST_BENCH=OFF -DKEST_WERROR=ON
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs"

echo "== link-time optimisation: the program and the command and app tests, a clash of definitions fails"
# Only what links the whole system with the fakes of the tests is built, at
# -O1 without debug information: the clash shows at the link, not in the code.
odr="-Werror=odr -Werror=lto-type-mismatch"
if [ ! -f build-lto/CMakeCache.txt ]; then
  cmake -S . -B build-lto -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="-flto $odr" -DCMAKE_EXE_LINKER_FLAGS="-flto=$jobs $odr" \
    -DKEST_BENCH=OFF -DKEST_WERROR=ON >/dev/null
fi
cmake --build build-lto -j "$jobs" --target kestovarn test_command test_app

if ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "== fuzz targets (${KEST_FUZZ_SECONDS:-20} s each, $jobs at a time)"
  CC=clang CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEST_FUZZ=ON \
    -DKEST_TESTS=OFF -DKEST_BENCH=OFF
  # One target: its corpus grows in build-fuzz/corpus-<target> from its seeds;
  # its whole output goes to build-fuzz/<target>.out, its status to .status,
  # an input that failed to build-fuzz/<target>-crash-... (or -timeout-...).
  fuzz_one() {
    local f=$1 name corpus seeds
    name=$(basename "$f")
    corpus="build-fuzz/corpus-$name"
    mkdir -p "$corpus"
    seeds="fuzz/seeds/${name#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    local status=0
    # Undefined behaviour stops the target as a crash does (by default it is
    # only printed and the run goes on).
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$f" -max_total_time="${KEST_FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/$name-" "$corpus" $seeds >"build-fuzz/$name.out" 2>&1 || status=$?
    echo "$status" >"build-fuzz/$name.status"
  }
  targets=()
  for f in build-fuzz/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$f"); done
  for f in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    fuzz_one "$f" &
  done
  wait
  failed=0
  for f in "${targets[@]}"; do
    name=$(basename "$f")
    echo "-- $name"
    grep -E "DONE|stat::number_of_executed_units|ERROR|runtime error|SUMMARY|Test unit written|^==[0-9]+==" \
      "build-fuzz/$name.out" || true
    [ "$(cat "build-fuzz/$name.status")" -eq 0 ] || { echo "   FAILED: see build-fuzz/$name.out"; failed=1; }
  done
  [ "$failed" -eq 0 ]
fi
echo "== all tests passed"
