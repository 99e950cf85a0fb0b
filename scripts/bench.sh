#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints their medians over five repetitions (and,
# where a benchmark reports them, the smallest and largest repetition); the click and
# click-to-frame benchmarks run once more at device pixel ratio 2. A benchmark that fails (a
# non-zero exit, or an error it reports from inside a run) is shown with its whole output, and
# the script then exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test  # Google Benchmark is a test tool
echo "bench: building the benchmarks in build-bench (Release)"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DREZO_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failed=()

# Runs one benchmark binary with the given arguments and prints its medians.
run() {
  local name=$1 status=0
  shift
  "$@" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$out" 2>&1 ||
    status=$?
  if [ "$status" -eq 0 ] && ! grep -q 'ERROR OCCURRED' "$out"; then
    grep -E '_median|_min|_max|^Benchmark' "$out" || true
  else
    echo "bench: $name FAILED (exit code $status):"
    cat "$out"
    failed+=("$name")
  fi
}

for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  run "$(basename "$b")" "$b" "$@"
done
echo "== bench_app at QT_SCALE_FACTOR=2"
run "bench_app at ratio 2" env QT_SCALE_FACTOR=2 build-bench/bench/bench_app --benchmark_filter=Click "$@"
echo "== bench_click at QT_SCALE_FACTOR=2"
run "bench_click at ratio 2" env QT_SCALE_FACTOR=2 build-bench/bench/bench_click "$@"

if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: failed: ${failed[*]}" >&2
  exit 1
fi
