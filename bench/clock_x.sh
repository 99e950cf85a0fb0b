#!/usr/bin/env bash
# The CPU a running match clock costs the real board, idle in a private X server: the CPU time
# of all the board's threads (and, apart, of the X server drawing for it) over equal spans of
# wall time, first with no match (the reference), then with a 10 min + 30 s byoyomi clock
# running in its main time (its face changes once a second), then with a 20-second clock in its
# last ten seconds without byoyomi (shown in tenths, ten changes a second). A 10-minute clock
# spends 590 s as the first and at most its last 10 s as the second; the last line scales them.
# The matches are started from the keyboard through 実行 > 対局, as a player would. Each of
# REPEATS runs (default 5) starts the board afresh; the figures are the runs' medians.
# Usage: clock_x.sh path/to/rezo [SECONDS [REPEATS]], SECONDS (default 20) per span with and
# without a match. Needs Xvfb, xdotool and ImageMagick (import).
set -euo pipefail

rezo=$(readlink -f "${1:?usage: clock_x.sh path/to/rezo [SECONDS]}")
span=${2:-20}
repeats=${3:-5}
here=$(dirname "$0")
fail() {
  echo "clock_x: FAIL: $*" >&2
  exit 1
}
source "$here/../tests/support/board_window.sh"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

work=$(mktemp -d)
rezo_pid=
cleanup() {
  stop_board
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

start_xvfb 1280x1024
export QT_QPA_PLATFORM=xcb LANG=ja_JP.UTF-8 LANGUAGE=ja
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

# Nanoseconds on the CPU, all of a process's threads together.
cpu_ns() {  # pid
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'
}
# Prints the board's and the X server's CPU seconds over the next `span` seconds of wall time.
measure() {
  local r0 x0 t0 r1 x1 t1
  r0=$(cpu_ns "$rezo_pid") x0=$(cpu_ns "$xvfb_pid") t0=$(date +%s%N)
  sleep "$1"
  r1=$(cpu_ns "$rezo_pid") x1=$(cpu_ns "$xvfb_pid") t1=$(date +%s%N)
  awk -v r=$((r1 - r0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%.6f %.6f %.3f\n", r / 1e9, x / 1e9, t / 1e9 }'
}
# 実行 > 対局: a click on the File menu's title opens the menu bar, Right goes on to 実行 and r
# chooses 対局; the dialog is left open for its fields.
open_match_dialog() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # A board started afresh where the last one was has neither the focus nor the pointer's entry.
  xdotool windowfocus --sync "$wid" mousemove --sync $((X + 300)) $((Y + 200))
  xdotool mousemove --sync $((X + 20)) $((Y + 10)) click 1
  sleep 0.5
  xdotool key Right
  sleep 0.2
  xdotool key r
  for _ in $(seq 50); do
    [[ $(xdotool search --onlyvisible --name . 2>/dev/null | grep -vc "^$wid\$") -gt 0 ]] && break
    sleep 0.1
  done
  sleep 0.5
}
# Whether the window's picture changes within a second and a bit: a clock runs in it.
clock_runs() {
  import -window "$wid" "$work/a.ppm"
  sleep 1.2
  import -window "$wid" "$work/b.ppm"
  ! cmp -s "$work/a.ppm" "$work/b.ppm"
}

# One run on a fresh board: six numbers, the board's and the X server's CPU seconds per wall
# second with no match, with the clock in its main time, and with tenths shown.
run_once() {
  # The board killed at the end of a run leaves an autosave, which the next would offer back,
  # and its settings, whose 20-second clock the next run's dialog would offer first.
  rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
  (cd "$work" && exec "$rezo" </dev/null >"$work/rezo.log" 2>&1) &
  rezo_pid=$!
  wid=$(board_window "$rezo_pid")
  [[ -n $wid ]] || fail "no board window"
  sleep 2

  read -r idle_r idle_x idle_t < <(measure "$span")
  open_match_dialog
  xdotool key Return  # the defaults: 10 min + 30 s byoyomi
  sleep 0.5
  clock_runs || fail "no clock runs after 実行 > 対局"
  read -r main_r main_x main_t < <(measure "$span")
  # 20 s of main time and no byoyomi: past its first ten seconds it shows tenths. The fields
  # after the names: the preset, the kind, minutes, seconds, the byoyomi's seconds.
  open_match_dialog
  xdotool key Tab Tab Tab Tab ctrl+a type 0
  xdotool key Tab ctrl+a type 20
  xdotool key Tab ctrl+a type 0
  xdotool key Return
  sleep 0.5
  clock_runs || fail "no clock runs after the second 実行 > 対局"
  sleep 8.2
  ${CLOCK_X_SHOT:+import -window root "$CLOCK_X_SHOT"}
  read -r tenths_r tenths_x tenths_t < <(measure 7)
  kill -0 "$rezo_pid" 2>/dev/null || fail "the board ended: $(cat "$work/rezo.log")"
  kill "$rezo_pid"
  wait "$rezo_pid" 2>/dev/null || true
  rezo_pid=
  awk -v ir="$idle_r" -v ix="$idle_x" -v it="$idle_t" -v mr="$main_r" -v mx="$main_x" \
    -v mt="$main_t" -v tr="$tenths_r" -v tx="$tenths_x" -v tt="$tenths_t" \
    'BEGIN { print ir / it, ix / it, mr / mt, mx / mt, tr / tt, tx / tt }'
}

for _ in $(seq "$repeats"); do run_once; done >"$work/runs"

# Each column's median over the runs.
median() {  # column
  cut -d' ' -f"$1" "$work/runs" | sort -g | awk '{ v[NR] = $1 } END {
    print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
awk -v ir="$(median 1)" -v ix="$(median 2)" -v mr="$(median 3)" -v mx="$(median 4)" \
  -v tr="$(median 5)" -v tx="$(median 6)" -v n="$repeats" 'BEGIN {
  printf "medians of %d runs, %% of a core: the board, and the X server drawing for it\n", n
  printf "no match:               board %.4f %%, X server %.4f %%\n", 100 * ir, 100 * ix
  printf "clock in its main time: board %.4f %%, X server %.4f %%\n", 100 * mr, 100 * mx
  printf "clock showing tenths:   board %.4f %%, X server %.4f %%\n", 100 * tr, 100 * tx
  cpu = 590 * mr + 10 * tr
  printf "10-minute clock under X: board %.3f s CPU, %.4f %% of a core (no match: %.4f %%); X server %.4f %%\n",
    cpu, 100 * cpu / 600, 100 * ir, 100 * (590 * mx + 10 * tx) / 600
}'
