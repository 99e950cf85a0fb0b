#!/usr/bin/env bash
# What a screen reader finds of the real program: in a private X server and a private D-Bus
# session with the desktop's accessibility bus (at-spi2-core), a11y.py reads the board's cells
# and stands and hears the announcement of a move through AT-SPI, as Orca would.
# Usage: a11y.sh path/to/rezo. Needs Xvfb, xdotool, dbus-daemon, at-spi2-core and
# python3-pyatspi's bindings (gir1.2-atspi-2.0 with python3-gi), which scripts/setup.sh test
# installs.
set -euo pipefail

rezo=${1:?usage: a11y.sh path/to/rezo}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/board_window.sh"
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && launcher=$candidate
done

fail() {
  echo "a11y: FAIL: $*" >&2
  if [[ -s ${work:-}/rezo.log ]]; then sed 's/^/rezo: /' "$work/rezo.log" >&2; fi
  exit 1
}
for tool in Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
[[ -n $launcher ]] || fail "at-spi-bus-launcher is missing (at-spi2-core)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  fail "the AT-SPI bindings for Python are missing (python3-pyatspi)"

# Inside the private session: the accessibility bus, the board, then the reader.
if [[ ${1:-} != --inside ]]; then
  work=$(mktemp -d)
  cleanup() {
    stop_xvfb
    rm -rf "$work"
  }
  trap cleanup EXIT
  start_xvfb 1280x1024
  # The session's own configuration and state, so no setting or autosave of another run comes in.
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
  export XDG_RUNTIME_DIR=$work/run
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  dbus-run-session -- "$0" --inside "$rezo" "$work"
  exit 0
fi

rezo=$2
work=$3
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
rezo_pid=
cleanup_inside() {
  stop_board
  kill "$launcher_pid" 2>/dev/null || true
}
trap cleanup_inside EXIT
# The board in Japanese, with Qt's bridge to the bus on as a screen reader would turn it on.
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=C.UTF-8 LANGUAGE=ja
unset WAYLAND_DISPLAY
"$rezo" </dev/null >"$work/rezo.log" 2>&1 &
rezo_pid=$!
board_window "$rezo_pid" >/dev/null
/usr/bin/python3 "$(dirname "$0")/a11y.py" "$(basename "$rezo")" || fail "the reader's checks failed"
echo "a11y: passed"
