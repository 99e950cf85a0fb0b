#!/usr/bin/env bash
# End-to-end test of the real program in a private X server: a move, a capture and a drop are
# played with mouse clicks at the board's pixel positions, screenshots are checked for the
# pieces and the highlight, a pipe and an empty file are chosen in File > Open (the window must
# go on answering and keep the game; Open asks about the unsaved game first), and File > Exit
# asks about the unsaved game: Cancel keeps it, Yes saves it through the Save dialog and the
# program ends. Then the board is started with a Shift_JIS KIF record on its command line,
# opens a .kqv and the KIF through File > Open, saves the KIF again through File > Save (its
# names and comment kept) and opens a handicap record.
# Usage: e2e.sh path/to/rezo (with LANGUAGE=en, the English window). Needs Xvfb, xdotool and
# imagemagick (import). Under QT_SCALE_FACTOR the positions below, given in the window's logical
# pixels, are scaled to the screen's pixels.
set -euo pipefail

rezo=${1:?usage: e2e.sh path/to/rezo}
source "$(dirname "$0")/../support/board_window.sh"
scale=${QT_SCALE_FACTOR:-1}
# A logical position or length in screen pixels, and the thickness of a line there.
px() { awk -v l="$1" -v s="$scale" 'BEGIN { printf "%d", int(l * s + 0.5) }'; }
line=$(px 1)
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing" >&2; exit 1; }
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
# The board's settings live in the test's own folder: the user's are never read or written.
export XDG_CONFIG_HOME=$work/config

fail() {
  echo "e2e: FAIL: $*" >&2
  if [[ -s $work/rezo.log ]]; then sed 's/^/rezo: /' "$work/rezo.log" >&2; fi
  exit 1
}

start_xvfb 1600x1200
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# The board's autosave goes to a folder of the test's, never to the real home's.
export XDG_STATE_HOME=$work/state

"$rezo" </dev/null >"$work/rezo.log" 2>&1 &
rezo_pid=$!

wid=$(board_window "$rezo_pid")
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT of the window
win_x=$X
win_y=$Y
sleep 0.5

# Writes the window's pixels as "x y RRGGBB" lines to shot, and its white and dark (piece ink,
# lines) pixels as "x y W" or "x y D" to marks.
shot() {
  # A plain PPM: "P3", width, height, maximum, then red green blue per pixel, row by row.
  import -window "$wid" -depth 8 -compress none ppm:- 2>/dev/null |
    awk '{ for (i = 1; i <= NF; i++) {
             if (n < 4) { h[n++] = $i; continue }
             c[k++ % 3] = $i
             if (k % 3 == 0) {
               p = k / 3 - 1
               printf "%d %d %02X%02X%02X\n", p % h[1], int(p / h[1]), c[0], c[1], c[2]
             }
           } }' >"$work/shot"
  # Two upper-case hex digits compare as strings like their values.
  awk '$3 == "FFFFFF" { print $1, $2, "W"; next }
       substr($3, 1, 2) < "5A" && substr($3, 3, 2) < "5A" && substr($3, 5, 2) < "5A" {
         print $1, $2, "D" }' "$work/shot" >"$work/marks"
}

# The client area's origin inside the window: the first pixel of board colour, row by row, is
# the inside of Gote's stand just within its outline; the board's own fill at (37, 41) must
# have the colour too.
shot
read -r cx cy < <(awk -v w="$line" '$3 == "E4AF0E" { print $1 - w, $2 - w; exit }' "$work/shot")
[[ -n ${cx:-} ]] || fail "no board colour on screen"
board_pixel=$(awk -v x=$((cx + $(px 37))) -v y=$((cy + $(px 41))) '$1 == x && $2 == y { print $3 }' \
  "$work/shot")
[[ $board_pixel == E4AF0E ]] || fail "board not where expected (client origin $cx,$cy)"
echo "e2e: client area at ($cx, $cy) in the window"

# Counts pixels of a kind in a rectangle of the client area: white or dark.
count() {  # kind left top width height
  local mark=D
  [[ $1 == white ]] && mark=W
  local l=$((cx + $(px "$2"))) t=$((cy + $(px "$3")))
  local r=$((cx + $(px $(($2 + $4))))) b=$((cy + $(px $(($3 + $5)))))
  awk -v m="$mark" -v l="$l" -v t="$t" -v r="$r" -v b="$b" \
      '$3 == m && $1 >= l && $1 < r && $2 >= t && $2 < b { n++ } END { print n + 0 }' "$work/marks"
}
# The inside of square (file, rank) in client pixels, without its grid lines.
square() { echo $((32 + 276 - 32 * $1 + 2)) $((56 + 32 * $2 + 2)) 28 28; }
ink() { count dark $(square "$1" "$2"); }
white() { count white $(square "$1" "$2"); }

click() {  # client x, client y
  xdotool mousemove --sync $((win_x + cx + $(px $1))) $((win_y + cy + $(px $2))) click 1
  sleep 0.3
}
click_square() { click $((32 + 276 - 32 * $1 + 16)) $((56 + 32 * $2 + 16)); }
play() { click_square "$1" "$2"; click_square "$3" "$4"; }

[[ $(ink 6 6) -gt 20 ]] || fail "no pawn on (6, 6) at the start"
[[ $(ink 6 5) -eq 0 ]] || fail "(6, 5) is not empty at the start"

# A move: select Sente's pawn (drawn white), then move it.
click_square 6 6
shot
[[ $(white 6 6) -gt 10 ]] || fail "the selected pawn is not highlighted"
[[ $(white 7 6) -eq 0 ]] || fail "an unselected piece is highlighted"
click_square 6 5
shot
[[ $(ink 6 5) -gt 20 ]] || fail "the pawn did not arrive on (6, 5)"
[[ $(ink 6 6) -eq 0 ]] || fail "the pawn is still on (6, 6)"
[[ $(white 6 5) -eq 0 ]] || fail "the moved pawn is still highlighted"
echo "e2e: move played"

# A capture: Gote's pawn takes Sente's and lands on Gote's stand (left, 0..32).
play 6 2 6 3
play 6 5 6 4
play 6 3 6 4
shot
[[ $(ink 6 3) -eq 0 ]] || fail "Gote's pawn did not leave (6, 3)"
[[ $(ink 6 4) -gt 20 ]] || fail "no piece on (6, 4) after the capture"
[[ $(count dark 2 333 28 19) -gt 20 ]] || fail "the captured pawn is not on Gote's stand"
echo "e2e: capture played"

# A drop: Sente moves, then Gote drops the pawn from its stand onto (4, 4).
play 8 6 8 5
click 16 342
shot
[[ $(count white 2 333 28 19) -gt 10 ]] || fail "the pawn in hand is not highlighted"
click_square 4 4
shot
[[ $(ink 4 4) -gt 20 ]] || fail "the dropped pawn is not on (4, 4)"
[[ $(count dark 2 333 28 19) -eq 0 ]] || fail "Gote's stand is not empty after the drop"
echo "e2e: drop played"

# The File menu's title sits at the left of the menu bar, above the client area.
file_menu() {
  xdotool mousemove --sync $((win_x + 20)) $((win_y + cy / 2)) click 1
  sleep 0.5
}

# The question's title in the window's language: the test runs in Japanese and in English, and
# the keys it presses are the same access keys in both.
case ${LANGUAGE:-} in
  en*) confirm=Confirm ;;
  *) confirm=確認 ;;
esac

# A file dialog: a visible window with a title other than the main window (and other than the
# program's name, which an open menu carries).
dialog_window() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [[ $w == "$wid" ]] && continue
    [[ $(xdotool getwindowname "$w" 2>/dev/null) == rezo ]] && continue
    echo "$w"
    return
  done
}

# Waits until a dialog is open, or until none is; fails with MESSAGE otherwise.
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

# Types a path into a file dialog's name box (which has the focus), then Return.
answer_file_dialog() {  # path
  xdotool type --delay 10 "$1"
  xdotool key Return
  wait_dialog closed "the file dialog did not close on $1"
  sleep 0.5
}

# File > Open with the path typed into the dialog. With `unsaved`, the question whether to save
# the game comes first and is answered No.
open_file() {  # path [unsaved]
  file_menu
  xdotool key o
  if [[ ${2:-} == unsaved ]]; then
    wait_dialog open "Open with unsaved moves did not ask"
    [[ $(xdotool getwindowname "$(dialog_window)") == "$confirm" ]] || fail "no question before Open"
    xdotool key n
    sleep 0.5
  fi
  wait_dialog open "no file dialog after File > Open"
  answer_file_dialog "$1"
}

# File > Save with the path typed into the dialog.
save_file() {
  file_menu
  xdotool key s
  wait_dialog open "no file dialog after File > Save"
  answer_file_dialog "$1"
}

# A pipe without a writer must not hold the window: it still answers clicks afterwards.
mkfifo "$work/pipe.kqv"
open_file "$work/pipe.kqv" unsaved
kill -0 "$rezo_pid" 2>/dev/null || fail "rezo ended after opening a pipe"
click_square 8 5
shot
[[ $(white 8 5) -gt 10 ]] || fail "after opening a pipe the window does not answer a click"
click_square 8 4
shot
[[ $(ink 8 4) -gt 20 && $(ink 8 5) -eq 0 ]] || fail "after opening a pipe no move can be made"
echo "e2e: opening a pipe left the window answering"

# An empty file is no record: the game stays on the board.
: >"$work/empty.kqv"
open_file "$work/empty.kqv" unsaved
shot
[[ $(ink 8 4) -gt 20 ]] || fail "opening an empty file took the last move off the board"
[[ $(ink 4 4) -gt 20 ]] || fail "opening an empty file took the dropped pawn off the board"
[[ $(ink 6 6) -eq 0 ]] || fail "opening an empty file set the board up again"
echo "e2e: opening an empty file kept the game"

# Exit with the game unsaved asks first. Escape (Cancel) keeps the window and the game; asked
# again, Enter (Yes) saves through the Save dialog, given a name without an extension, and the
# program ends once the record is written.
choose_exit $((win_x + 20)) $((win_y + cy / 2))
wait_dialog open "Exit with unsaved moves did not ask"
xdotool key Escape
wait_dialog closed "the question did not close on Escape"
sleep 0.5
kill -0 "$rezo_pid" 2>/dev/null || fail "rezo ended although Exit was cancelled"
shot
[[ $(ink 8 4) -gt 20 ]] || fail "cancelling Exit lost the game"
echo "e2e: Exit asked about the unsaved game; Cancel kept it"
choose_exit $((win_x + 20)) $((win_y + cy / 2))
wait_dialog open "Exit with unsaved moves did not ask again"
xdotool key Return
sleep 0.5
wait_dialog open "Yes did not open the Save dialog"
xdotool type --delay 10 "$work/saved"
xdotool key Return
wait_for_exit "$rezo_pid"
rezo_pid=
[[ $(head -c 2 "$work/saved.kqv" 2>/dev/null) == "# " ]] || fail "Yes did not save the game as saved.kqv"
echo "e2e: Yes saved the game as saved.kqv and the program ended with exit code 0"

# A KIF record in Shift_JIS, as other shogi programs write one, with the players' names and a
# comment: two pawn moves, a bishop trade and a bishop dropped on 4e.
printf '%s\r\n' '先手：羽生善治' '後手：谷川浩司' '手合割：平手' '手数----指手---------消費時間--' \
  '   1 ７六歩(77)' '*角道を開ける' '   2 ３四歩(33)' '   3 ２二角成(88)' '   4 同　銀(31)' \
  '   5 ４五角打' '   6 投了' |
  iconv -f UTF-8 -t CP932 >"$work/game.kif"
# A handicap game, 香落ち: Gote (上手) plays without the lance on 1a and moves first.
printf '%s\r\n' '手合割：香落ち' '手数----指手---------消費時間--' '   1 ３四歩(33)' |
  iconv -f UTF-8 -t CP932 >"$work/handicap.kif"
kif_game_shown() {  # where
  shot
  [[ $(ink 3 4) -gt 20 ]] || fail "$1: no bishop on 4e"
  [[ $(ink 1 1) -gt 20 ]] || fail "$1: no silver on 2b"
  [[ $(ink 6 6) -eq 0 && $(ink 7 7) -eq 0 && $(ink 2 0) -eq 0 ]] ||
    fail "$1: 7g, 8h or 3a is not empty"
  [[ $(ink 4 4) -eq 0 && $(ink 8 4) -eq 0 ]] || fail "$1: a piece of the other game is left"
}

# Named on the command line, the record opens at start.
(cd "$work" && exec "$rezo" game.kif </dev/null >"$work/rezo.log" 2>&1) &
rezo_pid=$!
wid=$(board_window "$rezo_pid" '^game\.kif$')
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_x=$X
win_y=$Y
sleep 0.5
kif_game_shown "rezo game.kif"
echo "e2e: rezo game.kif opened the record at start"

# File > Open of the saved .kqv, then of the KIF, which replaces it.
open_file "$work/saved.kqv"
shot
[[ $(ink 8 4) -gt 20 && $(ink 4 4) -gt 20 ]] || fail "File > Open of saved.kqv did not show it"
open_file "$work/game.kif"
kif_game_shown "File > Open of a KIF record"
[[ $(xdotool getwindowname "$wid") == "$work/game.kif" ]] || fail "the title is not the KIF's path"
echo "e2e: a Shift_JIS KIF record opened through File > Open"

save_file "$work/saved.kif"
[[ -s $work/saved.kif ]] || fail "File > Save wrote no saved.kif"
if iconv -f UTF-8 -t UTF-8 "$work/saved.kif" >/dev/null 2>&1; then
  fail "saved.kif is not Shift_JIS"
fi
plies=$(iconv -f CP932 -t UTF-8 "$work/saved.kif" | tr -d '\r' |
  sed -n 's/^ *\([0-9]*\) \([^ (]*\).*/\1 \2/p' | tr '\n' ,)
[[ $plies == "1 ７六歩,2 ３四歩,3 ２二角成,4 同　銀,5 ４五角打,"* ]] ||
  fail "saved.kif holds other plies: $plies"
saved=$(iconv -f CP932 -t UTF-8 "$work/saved.kif" | tr -d '\r')
for kept in '先手：羽生善治' '後手：谷川浩司' '*角道を開ける'; do
  grep -qxF "$kept" <<<"$saved" || fail "saved.kif lost the line $kept"
done
echo "e2e: saved as a Shift_JIS KIF through File > Save, names and comment kept"

# A handicap record opens at its start, the lance on 1a gone, and the title names it.
open_file "$work/handicap.kif"
shot
[[ $(ink 0 0) -eq 0 && $(ink 1 0) -gt 20 ]] || fail "the handicap's start is not shown"
[[ $(ink 2 3) -gt 20 && $(ink 2 2) -eq 0 ]] || fail "the handicap's first move is not shown"
[[ $(xdotool getwindowname "$wid") == "$work/handicap.kif" ]] || fail "the title is not the handicap's"
echo "e2e: a handicap record opened at its start"

# Nothing unsaved: Exit closes at once.
exit_from_file_menu "$rezo_pid" $((win_x + 20)) $((win_y + cy / 2))
rezo_pid=
echo "e2e: closed from the File menu with exit code 0"
