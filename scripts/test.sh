#!/usr/bin/env bash
# Sets up, builds and runs every test: a one-minute fuzz run of the record reader, the sanitizer
# build's tests, then the normal build's tests (warnings are errors in all of them). It also
# leaves pictures of the board in build/tests/ui/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

CXX=clang++ cmake -S . -B build-fuzz -DREZO_WERROR=ON -DREZO_FUZZ=ON -DREZO_GUI=OFF \
  -DREZO_BENCH=OFF -DREZO_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/record/* "$corpus"/
build-fuzz/fuzz/fuzz_record -max_total_time=60 -max_len=4096 -print_final_stats=1 "$corpus"

cmake -S . -B build-asan -DREZO_WERROR=ON -DREZO_SANITIZE=ON -DREZO_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

cmake -S . -B build -DREZO_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
build/tests/ui/draw_pictures >/dev/null  # pictures of the board in build/tests/ui/*.png
ctest --test-dir build --output-on-failure -j"$jobs"
