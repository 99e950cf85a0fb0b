# Shell helpers for the scripts that drive the real board under X (source this file). The caller
# defines `fail MESSAGE`, which reports and exits.

# Starts a private X server with one screen of SIZE (WIDTHxHEIGHT) and points DISPLAY at it;
# its number and log go to $work. The server picks a free display and writes its number to the
# descriptor. It must not reset when its last client leaves: a test may start the program again
# at once, and a connection made while the server resets is refused.
start_xvfb() {  # size
  Xvfb -displayfd 3 -noreset -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" </dev/null \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb reported no display"
  export DISPLAY=:$(head -n1 "$work/display")
}

# Ends the board started as $rezo_pid, if any, and waits for it (ten seconds, then SIGKILL): a
# board ended by a signal still writes its autosave, which must not land in a folder the
# caller's exit trap is removing.
stop_board() {
  [[ -n ${rezo_pid:-} ]] || return 0
  kill "$rezo_pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$rezo_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$rezo_pid" 2>/dev/null || true
  wait "$rezo_pid" 2>/dev/null || true
}

# Ends the server start_xvfb started, if any (for the caller's exit trap).
stop_xvfb() {
  if [[ -n ${xvfb_pid:-} ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}

# Waits until the board started as process PID shows its window, titled REzo or as the regular
# expression TITLE says, and prints the window's id.
board_window() {  # pid [title]
  local wid
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name "${2:-^REzo\$}" 2>/dev/null | head -n1 || true)
    if [[ -n $wid ]]; then
      echo "$wid"
      return
    fi
    kill -0 "$1" 2>/dev/null || fail "rezo ended before showing its window"
    sleep 0.1
  done
  fail "no window titled ${2:-REzo}"
}

# Opens the File menu with a click on its title at screen position (X, Y) and chooses Exit.
choose_exit() {  # x y
  xdotool mousemove --sync "$1" "$2" click 1
  sleep 0.5
  xdotool key x
}

# Waits for process PID to end with exit code 0.
wait_for_exit() {  # pid
  local status
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      status=0
      wait "$1" || status=$?
      [[ $status -eq 0 ]] || fail "rezo ended with exit code $status"
      return
    fi
    sleep 0.1
  done
  fail "rezo did not end after File > Exit"
}

# Chooses Exit from the File menu, its title at screen position (X, Y), and waits for process
# PID to end with exit code 0.
exit_from_file_menu() {  # pid x y
  choose_exit "$2" "$3"
  wait_for_exit "$1"
}
