#!/usr/bin/env bash
# End-to-end test of 表示 > 拡大 in the real program in a private X server: Ctrl++, Ctrl+= and
# Ctrl+- from the keyboard step the window through its sizes and stop at the ends, the size
# chosen is the next start's, and at 150 % a move played by clicks at the zoomed squares lands
# where it was clicked, the board drawn at that size.
# Usage: zoom.sh path/to/rezo. Needs Xvfb, xdotool and imagemagick (import).
set -euo pipefail

rezo=${1:?usage: zoom.sh path/to/rezo}
source "$(dirname "$0")/../support/board_window.sh"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "zoom: $tool is missing" >&2; exit 1; }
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
# The settings and the autosave live in the test's own folders.
export XDG_CONFIG_HOME=$work/config
export XDG_STATE_HOME=$work/state

fail() {
  echo "zoom: FAIL: $*" >&2
  if [[ -s $work/rezo.log ]]; then sed 's/^/rezo: /' "$work/rezo.log" >&2; fi
  exit 1
}

start_xvfb 1600x1200
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

start() {
  "$rezo" </dev/null >"$work/rezo.log" 2>&1 &
  rezo_pid=$!
  wid=$(board_window "$rezo_pid")
  sleep 0.5
}
stop() {
  kill "$rezo_pid"
  wait "$rezo_pid" 2>/dev/null || true
  rezo_pid=
}
width() { xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p'; }
# Waits until the window is `want` pixels wide.
expect_width() {  # want what
  local now
  for _ in $(seq 50); do
    now=$(width)
    [[ $now -eq $1 ]] && return
    sleep 0.1
  done
  fail "$2: the window is $now pixels wide, not $1"
}
# The designed width times a percentage, rounded as the window rounds it.
zoomed() { awk -v w="$designed" -v p="$1" 'BEGIN { printf "%d", int(w * p / 100 + 0.5) }'; }

start
designed=$(width)
echo "zoom: the designed window is $designed pixels wide"
# The keys as a keyboard sends them: Ctrl and the plus key (Shift and =), Ctrl and = alone, and
# Ctrl and minus.
steps=("minus 100" "plus 125" "equal 150" "plus 200" "plus 200" "equal 200" "minus 150")
for step in "${steps[@]}"; do
  read -r key percent <<<"$step"
  xdotool windowfocus --sync "$wid" key --clearmodifiers "ctrl+$key"
  expect_width "$(zoomed "$percent")" "Ctrl+$key, to $percent %"
done
echo "zoom: Ctrl++, Ctrl+= and Ctrl+- step through the sizes and stop at the ends"

stop
start
expect_width "$(zoomed 150)" "the next start"
echo "zoom: the next start is at 150 %"

# The window's pixels as "x y RRGGBB" lines to shot, and its dark ones (piece ink) as "x y" to
# dark.
shot() {
  import -window "$wid" -depth 8 -compress none ppm:- 2>/dev/null |
    awk '{ for (i = 1; i <= NF; i++) {
             if (n < 4) { h[n++] = $i; continue }
             c[k++ % 3] = $i
             if (k % 3 == 0) {
               p = k / 3 - 1
               printf "%d %d %02X%02X%02X\n", p % h[1], int(p / h[1]), c[0], c[1], c[2]
             }
           } }' >"$work/shot"
  awk 'substr($3, 1, 2) < "5A" && substr($3, 3, 2) < "5A" && substr($3, 5, 2) < "5A" {
         print $1, $2 }' "$work/shot" >"$work/dark"
}
# A designed position or length at 150 %.
px() { awk -v l="$1" 'BEGIN { printf "%d", int(l * 1.5 + 0.5) }'; }
# The client area's origin: the first pixel of board colour is just inside Gote's stand, whose
# outline is two pixels at this size.
shot
read -r cx cy < <(awk '$3 == "E4AF0E" { print $1 - 2, $2 - 2; exit }' "$work/shot")
[[ -n ${cx:-} ]] || fail "no board colour on screen"
# The dark pixels inside square (file, rank), its grid lines left out.
ink() {
  local l=$((cx + $(px $((32 + 276 - 32 * $1 + 3))))) t=$((cy + $(px $((56 + 32 * $2 + 3)))))
  local r=$((cx + $(px $((32 + 276 - 32 * $1 + 30))))) b=$((cy + $(px $((56 + 32 * $2 + 30)))))
  awk -v l="$l" -v t="$t" -v r="$r" -v b="$b" \
    '$1 >= l && $1 < r && $2 >= t && $2 < b { n++ } END { print n + 0 }' "$work/dark"
}
eval "$(xdotool getwindowgeometry --shell "$wid")"
click_square() {  # file rank
  xdotool mousemove --sync $((X + cx + $(px $((32 + 276 - 32 * $1 + 16))))) \
    $((Y + cy + $(px $((56 + 32 * $2 + 16))))) click 1
  sleep 0.3
}
pawn=$(ink 6 6)
[[ $pawn -gt 40 ]] || fail "no pawn drawn at 150 % on (6, 6): $pawn dark pixels"
[[ $(ink 6 5) -eq 0 ]] || fail "(6, 5) is not empty at the start"
click_square 6 6
click_square 6 5
shot
[[ $(ink 6 6) -eq 0 ]] || fail "the pawn is still on (6, 6)"
[[ $(ink 6 5) -eq $pawn ]] || fail "the pawn on (6, 5) is not the one drawn on (6, 6)"
echo "zoom: a move by clicks at 150 % lands on the squares clicked"
