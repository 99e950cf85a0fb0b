#!/usr/bin/env bash
# Sets up, checks the layout of the sources, builds and runs every test: one-minute runs of each
# fuzz target (side by side, while the sanitizer build compiles), the sanitizer build's tests,
# the ThreadSanitizer build's tests of everything without Qt, then the normal build's tests
# (warnings are errors in all of them) with a check of the Debian package made from the normal
# build. It also leaves pictures of the board in build/tests/ui/ and the package in build/. One
# line per stage; each stage's output is kept in build/logs/, and a failed stage shows the end
# of its log and stops.
# REZO_JOBS caps the parallel jobs on a shared machine. REZO_SKIP_NPM=1, for a machine that
# cannot reach the npm registry, skips the record cross-check with the npm libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
scripts/setup.sh test
source scripts/steps.sh
jobs=${REZO_JOBS:-$(nproc)}
rm -f "$logs"/test-*.log "$logs"/fuzz_*.log

skipped=
if [[ ${REZO_SKIP_NPM:-} == 1 ]]; then
  skipped="test: *** SKIPPED: the record cross-check with the npm libraries (tsshogi,"
  skipped+=" json-kifu-format, shogiops), because REZO_SKIP_NPM=1 is set ***"
  echo "$skipped"
fi

# The tracked sources are laid out as the checked-in .clang-format says. Outside a git checkout
# (a source tarball) they are the C++ files outside build folders.
in_git=0
[[ $(git rev-parse --show-toplevel 2>/dev/null) == "$(pwd -P)" ]] && in_git=1
sources() {
  if [[ $in_git -eq 1 ]]; then
    git ls-files -z '*.cpp' '*.h'
  else
    find . -type d \( -name .git -o -name node_modules -o -exec test -e '{}/CMakeCache.txt' \; \) \
      -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}
check_format() { sources | xargs -0 -r clang-format --dry-run --Werror; }
from="the .cpp and .h files git tracks"
[[ $in_git -eq 1 ]] || from="not a git checkout: every .cpp and .h outside build folders"
step "$logs/test-format.log" "test: checking the sources' layout ($from)" check_format

# Each fuzz target fuzz_NAME starts from a copy of fuzz/corpus/NAME.
fuzz_targets=(fuzz_record fuzz_replay fuzz_kif fuzz_ki2 fuzz_csa fuzz_usi fuzz_check
  fuzz_move_text)
build_fuzz() {
  CXX=clang++ cmake -S . -B build-fuzz -DREZO_WERROR=ON -DREZO_FUZZ=ON -DREZO_GUI=OFF \
    -DREZO_BENCH=OFF -DREZO_TESTS=OFF && cmake --build build-fuzz -j"$jobs"
}
step "$logs/test-fuzz-build.log" "test: building the fuzz targets in build-fuzz/" build_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fuzz_pids=()
for t in "${fuzz_targets[@]}"; do
  mkdir "$work/$t"
  cp "fuzz/corpus/${t#fuzz_}"/* "$work/$t"/
  build-fuzz/fuzz/"$t" -max_total_time=60 -max_len=4096 -print_final_stats=1 "$work/$t" \
    >"$logs/$t.log" 2>&1 </dev/null &
  fuzz_pids+=($!)
done
echo "test: fuzzing for a minute in the background: ${fuzz_targets[*]}"

build_asan() {
  cmake -S . -B build-asan -DREZO_WERROR=ON -DREZO_SANITIZE=ON -DREZO_TESTS=ON \
    -DREZO_BENCH=OFF && cmake --build build-asan -j"$jobs"
}
step "$logs/test-asan-build.log" "test: building with the sanitizers in build-asan/" build_asan

fuzz_failed=0
for i in "${!fuzz_targets[@]}"; do
  t=${fuzz_targets[$i]}
  if wait "${fuzz_pids[$i]}"; then
    echo "test: $t: $(grep -E 'stat::number_of_executed_units' "$logs/$t.log" || true)"
  else
    tail -n 40 "$logs/$t.log" | sed 's/^/  | /'
    echo "test: FAILED: $t; the whole log is $logs/$t.log" >&2
    fuzz_failed=1
  fi
done
[[ $fuzz_failed -eq 0 ]]

# Runs the tests of build folder DIR (ARGS... go to ctest). When some fail, their output is
# repeated at the end, where a failed step's lines show it.
run_ctest() {
  local dir=$1 status=0
  shift
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@" | tee "$work/ctest.out" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "== the failed tests' output, 15 lines of each:"
    awk '/\*\*\*(Failed|Timeout|Exception)/ { show = 1; n = 0; print; next }
         /^ *[0-9]+\/[0-9]+ Test +#|^ +Start +[0-9]+:|^[0-9]+% tests passed/ { show = 0 }
         show && n++ < 15' "$work/ctest.out"
    grep -A50 '^The following tests FAILED' "$work/ctest.out"
  fi
  return "$status"
}
# ctest's summary line, and the tests it skipped.
summary() { grep -E '^[0-9]+% tests passed|\(Skipped\)' "$1" | sed 's/^/test:   /' || true; }
log=$logs/test-asan-ctest.log
step "$log" "test: running the sanitizer build's tests" run_ctest build-asan
summary "$log"

# ThreadSanitizer over the tests that need no Qt (rules, records, formats, the record tool, two
# boards on two threads). Qt's own threads are not instrumented, so the window is left out. GCC's
# runtime is a shared library, which lets the tests that replace operator new link.
build_tsan() {
  CXX=g++ cmake -S . -B build-tsan -DREZO_WERROR=ON -DREZO_TSAN=ON -DREZO_GUI=OFF \
    -DREZO_BENCH=OFF -DREZO_TESTS=ON && cmake --build build-tsan -j"$jobs"
}
step "$logs/test-tsan-build.log" "test: building with ThreadSanitizer in build-tsan/" build_tsan
log=$logs/test-tsan-ctest.log
step "$log" "test: running the ThreadSanitizer build's tests" run_ctest build-tsan -E '^kifu_npm_'
summary "$log"

# Tests and benchmarks on, whatever scripts/run.sh left in the cache. The programs' folder is a
# home install's: the package must put them in /usr/games all the same.
build_normal() {
  cmake -S . -B build -DREZO_WERROR=ON -DREZO_TESTS=ON -DREZO_BENCH=ON \
    -DREZO_INSTALL_BINDIR=bin && cmake --build build -j"$jobs"
}
step "$logs/test-build.log" "test: building in build/" build_normal
# Pictures of the board in build/tests/ui/*.png.
step "$logs/test-pictures.log" "test: drawing the board's pictures" build/tests/ui/draw_pictures
step "$logs/test-package.log" "test: making and checking the Debian package" \
  tests/package/check.sh build
log=$logs/test-ctest.log
step "$log" "test: running the tests" run_ctest build
summary "$log"

echo "test: all passed in $((SECONDS - start)) s"
[[ -z $skipped ]] || echo "$skipped"
