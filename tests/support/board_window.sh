# Shell helpers for the scripts that drive the real board under X (source this file). The caller
# defines `fail MESSAGE`, which reports and exits.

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
