#!/usr/bin/env bash
# Starts the board on the X display in DISPLAY, waits until its window is shown, then closes it
# from its File menu and expects exit code 0.
# Usage: show_window.sh path/to/rezo
set -euo pipefail
rezo=${1:?usage: show_window.sh path/to/rezo}
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

log=$(mktemp)
"$rezo" </dev/null >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT
fail() {
  echo "package: FAIL: $*" >&2
  sed 's/^/rezo: /' "$log" >&2
  exit 1
}

wid=
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --name '^REzo$' 2>/dev/null | head -n1 || true)
  [[ -n $wid ]] && break
  kill -0 "$pid" 2>/dev/null || fail "rezo ended before showing its window"
  sleep 0.1
done
[[ -n $wid ]] || fail "no window titled REzo"
echo "package: the unpacked board shows its window"

# The File menu's title sits at the left end of the menu bar, the window's top strip.
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y of the window
sleep 0.5
xdotool mousemove --sync $((X + 20)) $((Y + 10)) click 1
sleep 0.5
xdotool key x
for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "rezo ended with exit code $status"
    echo "package: closed from the File menu"
    exit 0
  fi
  sleep 0.1
done
fail "rezo did not end after File > Exit"
