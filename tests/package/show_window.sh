#!/usr/bin/env bash
# Starts the board on the X display in DISPLAY, waits until its window is shown, then closes it
# from its File menu and expects exit code 0.
# Usage: show_window.sh path/to/rezo
set -euo pipefail
rezo=${1:?usage: show_window.sh path/to/rezo}
source "$(dirname "$0")/../support/board_window.sh"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

log=$(mktemp)
# The board's autosave goes to a folder of the test's, never to the real home's.
export XDG_STATE_HOME=$(mktemp -d)
"$rezo" </dev/null >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$log" "$XDG_STATE_HOME"' EXIT
fail() {
  echo "package: FAIL: $*" >&2
  sed 's/^/rezo: /' "$log" >&2
  exit 1
}

wid=$(board_window "$pid")
echo "package: the unpacked board shows its window"

# The File menu's title sits at the left end of the menu bar, the window's top strip.
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y of the window
sleep 0.5
exit_from_file_menu "$pid" $((X + 20)) $((Y + 10))
echo "package: closed from the File menu"
