#!/usr/bin/env bash
# Runs a command as a Wayland client of a headless weston of its own (software rendering, a
# private runtime folder and socket), so that the window's Wayland side is tested without a
# display. The command's exit code is the script's.
#   on_weston.sh COMMAND [ARG...]
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
finish() {
  if [[ -n $weston_pid ]]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap finish EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket=rezo-test \
  --width=1024 --height=768 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [[ -S $runtime/rezo-test ]] && break
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "on_weston: weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  sleep 0.1
done
[[ -S $runtime/rezo-test ]] || { echo "on_weston: no weston socket" >&2; exit 1; }
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=rezo-test QT_QPA_PLATFORM=wayland "$@"
