#!/usr/bin/env bash
# Sets up, checks the layout of the sources, builds and runs every test: one-minute runs of each
# fuzz target (side by side, while the sanitizer build compiles), the sanitizer build's tests,
# then the normal build's tests (warnings are errors in all of them) with a check of the Debian
# package made from the normal build. It also leaves pictures of the board in build/tests/ui/ and
# the package in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
jobs=${REZO_JOBS:-$(nproc)}  # REZO_JOBS caps the parallel jobs on a shared machine

# The tracked sources are laid out as the checked-in .clang-format says.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# Each fuzz target fuzz_NAME starts from a copy of fuzz/corpus/NAME.
fuzz_targets=(fuzz_record fuzz_replay fuzz_kif fuzz_ki2 fuzz_csa fuzz_usi fuzz_check)

CXX=clang++ cmake -S . -B build-fuzz -DREZO_WERROR=ON -DREZO_FUZZ=ON -DREZO_GUI=OFF \
  -DREZO_BENCH=OFF -DREZO_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fuzz_pids=()
for t in "${fuzz_targets[@]}"; do
  mkdir "$work/$t"
  cp "fuzz/corpus/${t#fuzz_}"/* "$work/$t"/
  build-fuzz/fuzz/"$t" -max_total_time=60 -max_len=4096 -print_final_stats=1 "$work/$t" \
    >"$work/$t.log" 2>&1 &
  fuzz_pids+=($!)
done

cmake -S . -B build-asan -DREZO_WERROR=ON -DREZO_SANITIZE=ON -DREZO_TESTS=ON -DREZO_BENCH=OFF \
  >/dev/null
cmake --build build-asan -j"$jobs"

fuzz_failed=0
for i in "${!fuzz_targets[@]}"; do
  t=${fuzz_targets[$i]}
  if wait "${fuzz_pids[$i]}"; then
    echo "== $t: $(grep -E 'stat::number_of_executed_units' "$work/$t.log" || true)"
  else
    echo "== $t FAILED"; cat "$work/$t.log"; fuzz_failed=1
  fi
done
[ "$fuzz_failed" -eq 0 ]

ctest --test-dir build-asan --output-on-failure -j"$jobs"

# Tests and benchmarks on, whatever scripts/run.sh left in the cache. The programs' folder is a
# home install's: the package must put them in /usr/games all the same.
cmake -S . -B build -DREZO_WERROR=ON -DREZO_TESTS=ON -DREZO_BENCH=ON -DREZO_INSTALL_BINDIR=bin \
  >/dev/null
cmake --build build -j"$jobs"
build/tests/ui/draw_pictures >/dev/null  # pictures of the board in build/tests/ui/*.png
tests/package/check.sh build
ctest --test-dir build --output-on-failure -j"$jobs"
