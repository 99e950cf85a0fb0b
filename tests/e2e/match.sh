#!/usr/bin/env bash
# End-to-end test of a match in the real program in a private X server: 実行 > 対局, the dialog
# answered from the keyboard (two names, 1 min + 10 s byoyomi), a few moves with some seconds
# of thought, 投了 from the menu, a move refused after it, and File > Save as KIF. The saved
# record is then read by tsshogi, which must find the names, each move's time and the
# resignation.
# Usage: match.sh path/to/rezo NPM_DIR, NPM_DIR holding tsshogi (the record cross-check installs
# it there). Needs Xvfb, xdotool, imagemagick (import) and node. REZO_SKIP_NPM=1 skips the
# reading (exit status 77), as it skips the cross-check.
set -euo pipefail

rezo=${1:?usage: match.sh path/to/rezo NPM_DIR}
npm_dir=${2:?usage: match.sh path/to/rezo NPM_DIR}
here=$(dirname "$0")
source "$here/../support/board_window.sh"
for tool in Xvfb xdotool import node; do
  command -v "$tool" >/dev/null || { echo "match: $tool is missing" >&2; exit 1; }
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
# The board's settings (the match dialog's last names and times) and autosave live in the
# test's own folder: a board killed in an earlier run must not leave a game to be offered here.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

fail() {
  echo "match: FAIL: $*" >&2
  if [[ -s $work/rezo.log ]]; then sed 's/^/rezo: /' "$work/rezo.log" >&2; fi
  exit 1
}

start_xvfb 1280x1024
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR

(cd "$work" && exec "$rezo" </dev/null >"$work/rezo.log" 2>&1) &
rezo_pid=$!
wid=$(board_window "$rezo_pid")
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
ink() { dark $((32 + 276 - 32 * $1 + 2)) $((56 + 32 * $2 + 2)) 28 28; }
click_square() {
  xdotool mousemove --sync $((win_x + cx + 32 + 276 - 32 * $1 + 16)) \
    $((win_y + cy + 56 + 32 * $2 + 16)) click 1
  sleep 0.3
}
play() { click_square "$1" "$2"; click_square "$3" "$4"; }
# A top-level menu of the bar: File's title is clicked, then Right moves to the next ones.
menu() {  # how many to the right of File
  xdotool mousemove --sync $((win_x + 20)) $((win_y + cy / 2)) click 1
  sleep 0.5
  for _ in $(seq "$1"); do xdotool key Right; done
  sleep 0.2
}
dialog_window() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [[ $w == "$wid" ]] && continue
    [[ $(xdotool getwindowname "$w" 2>/dev/null) == rezo ]] && continue
    echo "$w"
    return
  done
}
wait_dialog() {  # open|closed message
  local now
  for _ in $(seq 50); do
    now=closed
    [[ -n $(dialog_window) ]] && now=open
    [[ $now == "$1" ]] && return
    sleep 0.1
  done
  fail "$2"
}
# The clocks' place in the side panel, below the turn label.
clocks() { dark 424 112 105 130; }

[[ $(clocks) -eq 0 ]] || fail "the panel shows something below the turn label before a match"

# 実行 > 対局: the names typed, then Tab to the main time's minutes and the byoyomi's seconds.
menu 1
xdotool key r
wait_dialog open "no match dialog after 実行 > 対局"
sleep 0.3
xdotool key ctrl+a type --delay 20 "Habu"
xdotool key Tab ctrl+a type --delay 20 "Fujii"
xdotool key Tab Tab Tab ctrl+a type --delay 20 "1"
xdotool key Tab Tab ctrl+a type --delay 20 "10"
xdotool key Return
wait_dialog closed "the match dialog did not close on Return"
sleep 0.5
shot
[[ $(clocks) -gt 100 ]] || fail "no clocks in the panel once the match started"
echo "match: the match started with the clocks in the panel"

# Two seconds of thought before Gote's first move, three before Sente's second.
play 6 6 6 5
sleep 2
play 2 2 2 3
sleep 3
play 7 6 7 5
shot
[[ $(ink 7 5) -gt 20 && $(ink 7 6) -eq 0 ]] || fail "the third move was not made"
echo "match: three moves played"

# 投了: Gote, on move, resigns; a move after it is refused.
menu 1
xdotool key g
sleep 0.5
play 3 2 3 3
shot
[[ $(ink 3 2) -gt 20 && $(ink 3 3) -eq 0 ]] || fail "a move was made after the resignation"
echo "match: 投了 ended the game; a move after it was refused"

# File > Save as KIF.
menu 0
xdotool key s
wait_dialog open "no file dialog after File > Save"
xdotool type --delay 10 "$work/match.kif"
xdotool key Return
wait_dialog closed "the file dialog did not close"
sleep 0.5
[[ -s $work/match.kif ]] || fail "File > Save wrote no match.kif"

if [[ ${REZO_SKIP_NPM:-} == 1 ]]; then
  echo "match: SKIPPED the check by tsshogi because REZO_SKIP_NPM=1 is set"
  exit 77
fi
cp "$here/read_match.mjs" "$npm_dir/"
node "$npm_dir/read_match.mjs" "$work/match.kif" || fail "tsshogi read another game: $(iconv -f CP932 -t UTF-8 "$work/match.kif")"
echo "match: tsshogi read the names, the times and the resignation"
