#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints their medians over five repetitions; the
# click benchmarks run once more at device pixel ratio 2.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DREZO_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
export QT_QPA_PLATFORM=offscreen
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" 2>/dev/null |
    grep -E '_median|^Benchmark' || true
done
echo "== bench_app at QT_SCALE_FACTOR=2"
QT_SCALE_FACTOR=2 build-bench/bench/bench_app --benchmark_filter=Click --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@" 2>/dev/null | grep -E '_median|^Benchmark' || true
