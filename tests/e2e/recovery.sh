#!/usr/bin/env bash
# The board keeps its game when it is ended abnormally, tested on the real program in a private
# X server. Clicks made while a long record is read are dropped, not played on the game that
# opens. A board killed with SIGKILL mid-game, and again in the middle of saving a long game,
# offers the game back at the next start (Return: Yes, the default), with the path it had.
# SIGTERM in the middle of a save removes the temporary file, leaves the old file whole and
# keeps the game in the autosave; SIGHUP mid-game keeps it too. A damaged autosave is said
# once, kept aside, and the board starts fresh. A normal Exit leaves no autosave.
# Usage: recovery.sh path/to/rezo path/to/rezo-kifu. Needs Xvfb and xdotool.
set -euo pipefail

rezo=${1:?usage: recovery.sh path/to/rezo path/to/rezo-kifu}
kifu=${2:?usage: recovery.sh path/to/rezo path/to/rezo-kifu}
source "$(dirname "$0")/../support/board_window.sh"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "recovery: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
rezo_pid=
cleanup() {
  if [[ -n $rezo_pid ]]; then kill -9 "$rezo_pid" 2>/dev/null || true; wait "$rezo_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

fail() {
  echo "recovery: FAIL: $*" >&2
  if [[ -s $work/rezo.log ]]; then sed 's/^/rezo: /' "$work/rezo.log" >&2; fi
  exit 1
}

start_xvfb 1600x1200
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR
export XDG_STATE_HOME=$work/state
state=$XDG_STATE_HOME/REzo

# A game of four million plies, both rooks stepping aside and back, as the KIFU the record tool
# writes: long enough to read that clicks land while it is read.
plies=4000000
awk -v n=$plies 'BEGIN { printf "# \r\n%d\r\n", n
  split("1 7 2 7 0,7 1 6 1 0,2 7 1 7 0,6 1 7 1 0", c, ",")
  for (i = 0; i < n; i++) printf "%s\r\n", c[i % 4 + 1] }' >"$work/long.kqv"
"$kifu" export --to kifu -o "$work/long.kifu" "$work/long.kqv"
rm "$work/long.kqv"

start() {  # [args...]: starts the board; sets rezo_pid, wid, win_x, win_y
  "$rezo" "$@" </dev/null >"$work/rezo.log" 2>&1 &
  rezo_pid=$!
  wid=$(board_window "$rezo_pid" '^(REzo|.*long\.kifu)$')
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  win_x=$X
  win_y=$Y
}
title() { xdotool getwindowname "$wid" 2>/dev/null || true; }
wait_title() {  # title message
  for _ in $(seq 600); do
    [[ $(title) == "$1" ]] && return
    sleep 0.1
  done
  fail "$2 (the title is $(title))"
}
# A visible window other than the board's (and other than an open menu, titled rezo).
dialog_window() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [[ $w == "$wid" ]] && continue
    [[ $(xdotool getwindowname "$w" 2>/dev/null) == rezo ]] && continue
    echo "$w"
    return
  done
}
wait_dialog() {  # title message: waits for a box or dialog of that title ("" for any)
  local w
  for _ in $(seq 300); do
    w=$(dialog_window)
    if [[ -n $w && ( -z $1 || $(xdotool getwindowname "$w" 2>/dev/null) == "$1" ) ]]; then
      xdotool windowfocus --sync "$w" 2>/dev/null || true
      return
    fi
    sleep 0.1
  done
  fail "$2"
}
no_dialog() {
  for _ in $(seq 50); do
    [[ -z $(dialog_window) ]] && return
    sleep 0.1
  done
  fail "$1"
}
# A square's centre on screen: the client area starts below the menu bar, whose height the
# board's top edge gives (the window is 392 client pixels high).
square_at() {  # file rank
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local bar=$((HEIGHT - 392))
  echo $((X + 32 + 276 - 32 * $1 + 16)) $((Y + bar + 56 + 32 * $2 + 16))
}
click_square() {
  read -r x y < <(square_at "$1" "$2")
  xdotool mousemove --sync "$x" "$y" click 1
}
file_menu() {
  xdotool mousemove --sync $((win_x + 20)) $((win_y + 8)) click 1
  sleep 0.5
}
autosaves() { find "$state" -maxdepth 1 -name '*.autosave' 2>/dev/null | sort; }
# The number of the last move of an autosave's record, its last field: the KIF's last move line.
last_move() { tail -c 400 "$1" | tr -d '\r' | awk '/^ *[0-9]+ /{ n = $1 } END { print n }'; }
# The move count of the record in the one autosave.
saved_moves() {
  local files
  files=$(autosaves)
  [[ $(wc -w <<<"$files") -eq 1 ]] || fail "expected one autosave, found: ${files:-none}"
  last_move "$files"
}
# Waits until the one autosave holds a game of `moves` moves.
wait_saved() {  # moves message
  local files
  for _ in $(seq 300); do
    files=$(autosaves)
    if [[ $(wc -w <<<"$files") -eq 1 ]] &&
       [[ $(last_move "$files") == "$1" ]]; then
      return
    fi
    sleep 0.1
  done
  fail "$2 (autosaves: ${files:-none})"
}
wait_end() {  # status message
  local status=0
  for _ in $(seq 600); do
    kill -0 "$rezo_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$rezo_pid" 2>/dev/null && fail "$2: the board did not end"
  wait "$rezo_pid" || status=$?
  rezo_pid=
  [[ $status -eq $1 ]] || fail "$2: exit code $status, not $1"
}
# Saves through File > Save as `path` and sends `signal` once the save's temporary file is
# there.
signal_mid_save() {  # path signal
  file_menu
  xdotool key s
  wait_dialog "" "no Save dialog"
  xdotool type --delay 10 "$1"
  xdotool key Return
  local temp=
  for _ in $(seq 3000); do
    temp=$(find "$(dirname "$1")" -maxdepth 1 -name '.rezo-*' | head -n1)
    [[ -n $temp ]] && break
    sleep 0.01
  done
  [[ -n $temp ]] || fail "no temporary file appeared during the save"
  kill "-$2" "$rezo_pid"
}

# Clicks on 7g and 7f while the record is read: dropped, so the opened game stays as read and
# has nothing unsaved to keep.
start "$work/long.kifu"
sleep 0.5
click_square 6 6
click_square 6 5
[[ $(title) == REzo ]] || fail "the record was read before the clicks; it needs to be longer"
wait_title "$work/long.kifu" "the long record did not open"
sleep 1
[[ -z $(autosaves) ]] || fail "a click made during the read was played: $(saved_moves) moves"
echo "recovery: clicks made while a record was read were dropped"

# A move now is kept, and a SIGKILL mid-game leaves it for the next start.
click_square 6 6
click_square 6 5
wait_saved $((plies + 1)) "the move is not in the autosave"
kill -9 "$rezo_pid"
wait_end 137 "SIGKILL"
start
wait_dialog 対局の復元 "no restore question after SIGKILL mid-game"
xdotool key Return
wait_title "$work/long.kifu" "Yes did not restore the game with its path"
no_dialog "the restore question stayed"
wait_saved $((plies + 1)) "the restored game is not in the new autosave"
echo "recovery: SIGKILL mid-game, and the game came back with its path"

# SIGTERM in the middle of saving it over an older file.
printf 'old' >"$work/old.kqv"
signal_mid_save "$work/old.kqv" TERM
wait_end 143 "SIGTERM mid-save"
[[ -z $(find "$work" -maxdepth 1 -name '.rezo-*') ]] || fail "SIGTERM left the temporary file"
[[ $(cat "$work/old.kqv") == old ]] || fail "SIGTERM mid-save changed the old file"
[[ $(saved_moves) -eq $((plies + 1)) ]] || fail "SIGTERM mid-save did not keep the game"
echo "recovery: SIGTERM mid-save removed the temporary file, kept the old file and the game"

# SIGKILL in the middle of a save: the old file stays whole, the game comes back.
start
wait_dialog 対局の復元 "no restore question after SIGTERM"
xdotool key Return
wait_title "$work/long.kifu" "the game did not come back after SIGTERM"
signal_mid_save "$work/old.kqv" KILL
wait_end 137 "SIGKILL mid-save"
[[ $(cat "$work/old.kqv") == old ]] || fail "SIGKILL mid-save changed the old file"
find "$work" -maxdepth 1 -name '.rezo-*' -delete  # what no program can clean after SIGKILL
start
wait_dialog 対局の復元 "no restore question after SIGKILL mid-save"
xdotool key Return
wait_title "$work/long.kifu" "the game did not come back after SIGKILL mid-save"
echo "recovery: SIGKILL mid-save kept the old file and the game"

# SIGHUP, as a logout sends it, with a move just made on a fresh board: kept too.
file_menu
xdotool key n
wait_dialog 確認 "New did not ask about the unsaved game"
xdotool key n
no_dialog "the question stayed after No"
sleep 0.5
click_square 2 6
click_square 2 5
wait_saved 1 "the move on the new board is not in the autosave"
kill -HUP "$rezo_pid"
wait_end 129 "SIGHUP"
[[ $(saved_moves) -eq 1 ]] || fail "SIGHUP did not keep the move"
echo "recovery: SIGHUP kept the game"

# No (the answer to the restore question) removes it; a normal Exit leaves nothing.
start
wait_dialog 対局の復元 "no restore question after SIGHUP"
xdotool key n
no_dialog "the restore question stayed after No"
[[ -z $(autosaves) ]] || fail "No did not remove the autosave"
click_square 2 6
click_square 2 5
file_menu
xdotool key x
wait_dialog 終了の確認 "Exit did not ask about the unsaved game"
xdotool key n
wait_end 0 "Exit"
[[ -z $(ls -A "$state") ]] || fail "a normal Exit left $(ls -A "$state")"
echo "recovery: No removed the autosave and a normal Exit left nothing"

# A damaged autosave: said once, kept aside, and the board starts fresh.
printf 'REzo autosave 1\npath 3\n' >"$state/board-1-damage.autosave"
start
wait_dialog 対局の復元 "a damaged autosave was not said"
xdotool key Return
no_dialog "the damaged autosave's box stayed"
[[ -f $state/board-1-damage.damaged && -z $(autosaves) ]] || fail "the damaged file was not kept aside"
kill -9 "$rezo_pid"
wait_end 137 "SIGKILL"
start
sleep 1
[[ -z $(dialog_window) ]] || fail "the damaged autosave was said twice"
echo "recovery: a damaged autosave was said once and kept aside"
