# Sourced by the scripts beside it, from the top of the source tree: each step of a script is one
# line on the terminal, its output kept in a log under build/logs/.
logs=build/logs
mkdir -p "$logs"

# Runs COMMAND... with its output added to LOG, printing TITLE and then how it ended, on one
# line. On failure it prints the last lines of the log, the step and the log's path, and
# returns the command's status. A shell function given as COMMAND must stop at its own errors
# (chain with &&): set -e does not reach into it here.
step() {
  local log=$1 title=$2 start=$SECONDS status=0
  shift 2
  printf '%s ... ' "$title"
  echo "== $title" >>"$log"
  "$@" >>"$log" 2>&1 </dev/null || status=$?
  if [[ $status -eq 0 ]]; then
    echo "done ($((SECONDS - start)) s)"
    return 0
  fi
  echo "FAILED (exit status $status)"
  tail -n 40 "$log" | sed 's/^/  | /'
  echo "$(basename "$0"): FAILED: $title; the whole log is $log" >&2
  return "$status"
}

# Makes sure that as_root can run: asks for sudo's password, if it wants one, before a step's
# line starts. A user without sudo is told to run HINT... as root, and the script stops.
as_root_ready() {
  [[ $(id -u) -eq 0 ]] && return 0
  if ! command -v sudo >/dev/null; then
    echo "$(basename "$0"): sudo is not installed; run this as root, then try again:" >&2
    echo "  $*" >&2
    exit 1
  fi
  sudo -v
}

# Runs COMMAND... as root: directly when we are root, else through sudo (see as_root_ready).
as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
