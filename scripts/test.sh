#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the include check;
#   2. the build (g++, warnings as errors) of the program, the tests and the
#      benchmarks, its objects carrying their intermediate code as well; then
#      every file parsed on its own, outside the unity batches (g++'s
#      -fsyntax-only with the same flags, KEST_JOBS at once), so that a file
#      that compiles only beside its batch's neighbours fails;
#   3. the link-time check: the program and the whole-system test programs
#      linked again from those objects with link-time optimisation, where two
#      different definitions of one name are an error;
#   4. every test (the window tests on the offscreen platform), and the window
#      tests once more on a virtual X display; among them the table of user
#      runs with their recorded outcomes (tests/app/user_runs_test.cpp: exit
#      status, failed sets, DUMP numbers and picture checksums of the forms a
#      forecaster combines), whose every change is named in its commit;
#   5. one build (clang) with AddressSanitizer, UndefinedBehaviorSanitizer and
#      the fuzzers' coverage instrumentation: every test again under the
#      sanitizers, then each fuzz target for a bounded time, KEST_JOBS of them
#      at once.
# KEST_JOBS limits the parallel jobs (default: every processor);
# KEST_FUZZ_SECONDS the time of each fuzz target (default 20).
# Each stage ends with its wall time and the processor time it took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs=${KEST_JOBS:-$(nproc)}
export KEST_JOBS=$jobs

# The processor time (user + system) of every finished child so far, in
# seconds, into cpu. (times runs in this shell: in a subshell, as of a pipe
# or a command substitution, it would count that subshell's children.)
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
cpu_so_far() {
  times >"$times_file"
  cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } printf "%.0f", s }' "$times_file")
}
stage_start=$SECONDS stage_cpu=0
stage() {
  local now
  now=$SECONDS
  cpu_so_far
  if [ -n "${stage_name:-}" ]; then
    echo "   ($stage_name: $((now - stage_start)) s, $((cpu - stage_cpu)) processor-seconds)"
  fi
  stage_name=$1 stage_start=$now stage_cpu=$cpu
  [ "$1" = end ] || echo "== $1"
}

stage "layers: every include reaches only the folders docs/layers.txt allows"
python3 tools/check_layers.py

stage "build: the program, the tests and the benchmarks"
. scripts/plain_options.sh
scripts/build.sh build "${plain_options[@]}"

stage "every file compiles on its own, outside the batches"
# A tree configured without batches only for its compile commands: nothing
# in it is built.
cmake -S . -B build-files -G Ninja -DKEST_UNITY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${plain_options[@]}" >/dev/null
python3 tools/check_files_alone.py build-files "$jobs"

stage "link-time check: the program and the command and app tests, a clash of definitions fails"
cmake --build build -j "$jobs" --target lto_check

stage "every test"
ctest --test-dir build --output-on-failure -j "$jobs"

stage "the main window's tests on a virtual X display"
KEST_TEST_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/test_app --gtest_filter='Gui*'

stage "build under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets"
# Optimised a little (-O1) with line tables only: the sanitizers' reports name
# file and line, and the tests run several times faster than unoptimised.
# Assertions stay on.
CC=clang CXX=clang++ scripts/build.sh build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DKEST_SANITIZE=ON -DKEST_FUZZ=ON -DKEST_BENCH=OFF

stage "every test under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs"

stage "fuzz targets (${KEST_FUZZ_SECONDS:-20} s each, $jobs at a time)"
# One target: its corpus grows in build-san/corpus-<target> from its seeds;
# its whole output goes to build-san/<target>.out, its status to .status,
# an input that failed to build-san/<target>-crash-... (or -timeout-...).
fuzz_one() {
  local f=$1 name corpus seeds
  name=$(basename "$f")
  corpus="build-san/corpus-$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=""
  local status=0
  # Undefined behaviour stops the target as a crash does (by default it is
  # only printed and the run goes on).
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$f" -max_total_time="${KEST_FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-san/$name-" "$corpus" $seeds >"build-san/$name.out" 2>&1 || status=$?
  echo "$status" >"build-san/$name.status"
}
targets=()
for f in build-san/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$f"); done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz target was built"; exit 1; }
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
    "build-san/$name.out" || true
  [ "$(cat "build-san/$name.status")" -eq 0 ] || { echo "   FAILED: see build-san/$name.out"; failed=1; }
done
[ "$failed" -eq 0 ]
stage end
echo "== all tests passed"
