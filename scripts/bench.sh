#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints their medians over five repetitions (and,
# where a benchmark reports them, the smallest and largest repetition); the click and
# click-to-frame benchmarks run once more at device pixel ratio 2. The repetitions of a binary's
# benchmarks are interleaved, so that a board and its plain-Qt twin meet the same load on a
# shared machine; the last lines give their ratios. A benchmark that fails (a non-zero exit, or
# an error it reports from inside a run) is shown with its whole output, and the script then
# exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test  # Google Benchmark is a test tool
echo "bench: building the benchmarks in build-bench (Release)"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DREZO_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
out=$(mktemp)
medians=$(mktemp)
trap 'rm -f "$out" "$medians"' EXIT
failed=()

# Runs one benchmark binary with the given arguments and prints its medians.
run() {
  local name=$1 status=0
  shift
  "$@" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true >"$out" 2>&1 || status=$?
  if [ "$status" -eq 0 ] && ! grep -q 'ERROR OCCURRED' "$out"; then
    grep -E '_median|_min|_max|^Benchmark' "$out" || true
    grep '_median' "$out" >>"$medians" || true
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

# Each measure against its floor, from the medians above: Redraw against the plain-Qt scene, and
# a click to its flushed frame against the bare window's (a select keeps the texts, a move
# changes them). Then match play: the CPU of a 10-minute clock, its 590 s of once-a-second
# changes and its last 10 s in tenths scaled from their four-second runs, beside the window with
# no match; and a move's frame in a match against one outside.
echo "== ratios (median ÷ median)"
awk '
  { name = $1; sub(/_median$/, "", name); sub(/\/manual_time$/, "", name)
    if ($NF ~ /^[0-9.]+$/ && $(NF-1) == "ratio") name = name "@" $NF
    t[name] = $2 }
  END {
    for (p = 0; p <= 1; p++) for (r = 1; r <= 2; r++) {
      k = "/position:" p "/ratio:" r
      if (("BM_Redraw" k) in t && ("BM_Floor" k) in t)
        printf "Redraw%s ÷ Floor: %.2f\n", k, t["BM_Redraw" k] / t["BM_Floor" k]
    }
    for (l = 0; l <= 1; l++) {
      k = "BM_FirstPaint/" l "/iterations:20"
      if (k in t && ("BM_FirstPaintNoCatalogues/iterations:20") in t)
        printf "First paint (%s) ÷ without catalogues: %.2f\n", l ? "English" : "Japanese", t[k] / t["BM_FirstPaintNoCatalogues/iterations:20"]
      if (k in t && ("BM_FirstPaintBare/iterations:20") in t)
        printf "First paint (%s) ÷ bare window: %.2f\n", l ? "English" : "Japanese", t[k] / t["BM_FirstPaintBare/iterations:20"]
      if (k in t && ("BM_FirstPaintBareMenuBar/iterations:20") in t)
        printf "First paint (%s) ÷ bare window with a menu bar: %.2f\n", l ? "English" : "Japanese", t[k] / t["BM_FirstPaintBareMenuBar/iterations:20"]
    }
    for (r = 1; r <= 2; r++) {
      if (("BM_FrameSelect@" r) in t && ("BM_FrameBare/0@" r) in t)
        printf "Click select ÷ bare, ratio %d: %.2f\n", r, t["BM_FrameSelect@" r] / t["BM_FrameBare/0@" r]
      if (("BM_FrameMove@" r) in t && ("BM_FrameBare/1@" r) in t)
        printf "Click move ÷ bare, ratio %d: %.2f\n", r, t["BM_FrameMove@" r] / t["BM_FrameBare/1@" r]
      if (("BM_FrameMoveListHidden@" r) in t && ("BM_FrameBare/1@" r) in t)
        printf "Click move, move list hidden ÷ bare, ratio %d: %.2f\n", r, t["BM_FrameMoveListHidden@" r] / t["BM_FrameBare/1@" r]
    }
    c = "BM_ClockCpu/%d/iterations:1"
    if (sprintf(c, 1) in t && sprintf(c, 2) in t && sprintf(c, 0) in t) {
      cpu = (590 * t[sprintf(c, 1)] + 10 * t[sprintf(c, 2)]) / 4000
      printf "10-minute clock: %.3f s CPU, %.4f %% of a core (no match: %.4f %%)\n", cpu,
        100 * cpu / 600, 100 * t[sprintf(c, 0)] / 4000
    }
    if (("BM_MoveToClock/1") in t && ("BM_MoveToClock/0") in t)
      printf "Move to its frame, in a match ÷ outside: %.2f\n", t["BM_MoveToClock/1"] / t["BM_MoveToClock/0"]
    for (m = 300; m <= 100000; m = (m == 300 ? 100000 : 1000000)) {
      a = "BM_MoveWithAutosave/moves:" m "/autosave:"
      if ((a 1) in t && (a 0) in t)
        printf "Move with the autosave ÷ without, %d moves: %.2f\n", m, t[a 1] / t[a 0]
    }
  }' "$medians"

# The real board's CPU with a running clock, idle in a private X server, beside it with no match.
echo "== clock under X"
bench/clock_x.sh build-bench/ui/rezo || failed+=("clock_x")

# The peak memory of reading a long KIF, in the board and the record tool, against its bound;
# REZO_BENCH_MEMORY_MB="100 1000" measures a gigabyte too (it needs some 4 GB free).
echo "== memory"
bench/memory.sh "$PWD/build-bench" ${REZO_BENCH_MEMORY_MB:-100} || failed+=("memory")

# 500 real-length games converted in one run: rezo-kifu -d against shogiops in one node process.
echo "== batch"
bench/batch.sh "$PWD/build-bench" || failed+=("batch")

if [ ${#failed[@]} -gt 0 ]; then
  echo "bench: failed: ${failed[*]}" >&2
  exit 1
fi
