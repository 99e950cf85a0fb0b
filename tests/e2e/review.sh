#!/usr/bin/env bash
# End-to-end review of a record in the real program in a private X server: a commented KIFU
# record with a variation (review.kifu beside this script), named on the command line, opens at
# its last position with the move list shown; a click on an entry of the list, the arrow keys and Home and End in the list, the
# 実行 menu's steps, a click on the end's row and a click on the variation in the list of moves
# tried each show their position, read back from screenshots of the board's squares; the
# comment box holds the comment of the position shown and nothing where there is none.
# Usage: review.sh path/to/rezo. Needs Xvfb, xdotool and imagemagick (import).
set -euo pipefail

rezo=${1:?usage: review.sh path/to/rezo}
here=$(dirname "$0")
source "$here/../support/board_window.sh"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "review: $tool is missing" >&2; exit 1; }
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
# The board's settings and autosave live in the test's own folder; the list is shown there by
# default.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

fail() {
  echo "review: FAIL: $*" >&2
  if [[ -s $work/rezo.log ]]; then sed 's/^/rezo: /' "$work/rezo.log" >&2; fi
  exit 1
}

start_xvfb 1280x1024
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

cp "$here/review.kifu" "$work/"
(cd "$work" && exec "$rezo" review.kifu </dev/null >"$work/rezo.log" 2>&1) &
rezo_pid=$!
wid=$(board_window "$rezo_pid" '^review\.kifu$')
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_x=$X
win_y=$Y
sleep 0.5

# The window's pixels as "x y RRGGBB" lines to shot, and its dark ones (piece ink, text) as
# "x y" to dark.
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
# The client area's origin: the first pixel of board colour is just inside Gote's stand.
shot
read -r cx cy < <(awk '$3 == "E4AF0E" { print $1 - 1, $2 - 1; exit }' "$work/shot")
[[ -n ${cx:-} ]] || fail "no board colour on screen"
dark() {  # client left top width height
  awk -v l=$((cx + $1)) -v t=$((cy + $2)) -v r=$((cx + $1 + $3)) -v b=$((cy + $2 + $4)) \
    '$1 >= l && $1 < r && $2 >= t && $2 < b { n++ } END { print n + 0 }' "$work/dark"
}
click() {  # client x y
  xdotool mousemove --sync $((win_x + cx + $1)) $((win_y + cy + $2)) click 1
  sleep 0.3
}

# What stands on the squares that tell this game's positions apart, F for a piece and E for
# none: 7g, 7f, 3c, 3d, 8h, 3a, 4e, 8c, 2g (as x = file - 1, y = rank - 1).
signature() {
  local s= x y
  for square in "6 6" "6 5" "2 2" "2 3" "7 7" "2 0" "3 4" "7 2" "1 6"; do
    read -r x y <<<"$square"
    if [[ $(dark $((32 + 276 - 32 * x + 2)) $((56 + 32 * y + 2)) 28 28) -gt 20 ]]; then
      s+=F
    else
      s+=E
    fi
  done
  echo "$s"
}
# The positions after each move of the main line (▲７六歩 △３四歩 ▲２二角成 △同銀 ▲４五角打)
# and of the variation (△８四歩 for move 2, then ▲２六歩).
main_line=(FEFEFFEFF EFFEFFEFF EFEFFFEFF EFEFEFEFF EFEFEEEFF EFEFEEFFF)
variation=([2]=EFFEFFEEF [3]=EFFEFFEEE)
# Waits a little for the board to show it: a loaded machine may draw late.
expect() {  # main|variation ply what
  local -n line=$1
  local now
  for _ in $(seq 10); do
    shot
    now=$(signature)
    [[ $now == "${line[$2]}" ]] && return
    sleep 0.3
  done
  fail "$3: the board is not the position after move $2 of the $1 ($now)"
}

# The pane right of the designed window: the move list, the list of moves tried, the comment.
list_x=$((539 + 4))
list_y=40
branch_y=244
memo_y=296
# The rows' height, from the current row's highlight: the longest run of coloured pixels down a
# column right of the rows' texts.
row_top_and_height() {
  awk -v x=$((cx + list_x + 170)) -v t=$((cy + list_y)) -v b=$((cy + list_y + 200)) '
    $1 == x && $2 >= t && $2 < b {
      if ($3 == "FFFFFF") { run = 0; next }
      if (run == 0) start = $2
      run++
      if (run > best) { best = run; top = start }
    }
    END { print top - t, best }' "$work/shot"
}
comment_ink() { dark $((list_x + 4)) $((memo_y + 4)) 180 50; }

expect main_line 5 "the record opened"
[[ $(xdotool getwindowname "$wid") == review.kifu ]] || fail "the title is not the record's name"
# The current row is the last move's, the sixth.
read -r row_top row_height < <(row_top_and_height)
[[ ${row_height:-0} -ge 10 && ${row_height:-0} -le 40 ]] ||
  fail "no current row found in the move list (height ${row_height:-none})"
row_top=$((row_top - 5 * row_height))
[[ $row_top -ge 0 && $row_top -le 4 ]] || fail "the current row is not move 5's (rows from $row_top)"
[[ $(comment_ink) -eq 0 ]] || fail "the last position has no comment, yet the box holds one"
echo "review: the record opened at its last position, the list's rows ${row_height} pixels high"
row_y() { echo $((list_y + row_top + row_height * $1 + row_height / 2)); }

# A click on the entry of move 3, then the keys of the list.
click $((list_x + 40)) "$(row_y 3)"
expect main_line 3 "a click on move 3's entry"
[[ $(comment_ink) -eq 0 ]] || fail "move 3 has no comment, yet the box holds one"
xdotool key Left
sleep 0.3
expect main_line 2 "Left in the list"
xdotool key Left
sleep 0.3
expect main_line 1 "Left again"
[[ $(comment_ink) -gt 20 ]] || fail "move 1's comment is not in the comment box"
xdotool key Right
sleep 0.3
expect main_line 2 "Right in the list"
xdotool key End
sleep 0.3
expect main_line 5 "End in the list"
xdotool key Home
sleep 0.3
expect main_line 0 "Home in the list"
[[ $(comment_ink) -gt 20 ]] || fail "the start's comment is not in the comment box"
echo "review: a click on an entry and Left, Right, End and Home in the list step through it"

# The end's row, after the last move's, shows the last position.
click $((list_x + 40)) "$(row_y 6)"
expect main_line 5 "a click on the end's row (投了)"

# The 実行 menu's steps, by their access keys.
run_menu() {  # key
  xdotool key alt+r
  sleep 0.4
  xdotool key "$1"
  sleep 0.4
}
run_menu a
expect main_line 0 "実行 > 最初へ"
run_menu n
expect main_line 1 "実行 > 一手進む"
run_menu e
expect main_line 5 "実行 > 最後へ"
# P is 中断's key in that menu too (the match's pause, greyed out of a match): the first press
# picks 中断, the second 一手戻る, and Return chooses it.
xdotool key alt+r
sleep 0.4
xdotool key p p Return
sleep 0.4
expect main_line 4 "実行 > 一手戻る"
echo "review: the end's row and the 実行 menu's steps show their positions"

# At move 1 the list of moves tried names △３四歩 and △８四歩; the second follows the variation.
run_menu a
run_menu n
expect main_line 1 "back at move 1"
# The choice changes the line the list follows, not the position shown.
click $((list_x + 40)) $((branch_y + 2 + row_height + row_height / 2))
expect main_line 1 "a click on △８四歩 among the moves tried"
click $((list_x + 40)) "$(row_y 2)"
expect variation 2 "a click on the variation's move 2"
[[ $(comment_ink) -gt 20 ]] || fail "the variation's comment is not in the comment box"
xdotool key Right
sleep 0.3
expect variation 3 "Right to the variation's move 3"
xdotool key End
sleep 0.3
expect variation 3 "End of the variation, which has no end word"
echo "review: the variation is followed from the list of moves tried and stepped through"

kill "$rezo_pid" 2>/dev/null || true
wait "$rezo_pid" 2>/dev/null || true
rezo_pid=
