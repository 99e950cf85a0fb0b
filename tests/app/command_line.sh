#!/usr/bin/env bash
# The real program's command line: --help and --version answer on standard output with exit
# code 0, a usage error is one line on standard error and exit code 2, and all of them end the
# program before Qt starts (the platform named here does not exist, so starting Qt would abort).
# Without a display, and no platform named, the board says so in one line and exits 1 before Qt
# starts; a display, or a platform named in QT_QPA_PLATFORM, is left to Qt.
# Usage: command_line.sh path/to/rezo
set -uo pipefail
rezo=${1:?usage: command_line.sh path/to/rezo}
export QT_QPA_PLATFORM=no-such-platform
failed=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
ulimit -c 0  # Qt's aborts below leave no core files
run=()       # what the board is run under: env and its settings

expect() {  # status stdout-lines stderr-lines args...
  local status=$1 lines=$2 errors=$3
  shift 3
  "${run[@]}" "$rezo" "$@" >"$out" 2>"$err" </dev/null
  local got=$?
  if [[ $got -ne $status || ( $lines == some && ! -s $out ) || ( $lines == none && -s $out ) ||
        ( $errors != any && $(wc -l <"$err") -ne $errors ) ]]; then
    echo "command line: FAIL: ${run[*]} rezo $* exited $got with $(wc -l <"$out") lines out," \
      "$(wc -l <"$err") on standard error: $(cat "$err")" >&2
    failed=1
  fi
}
expect 0 some 0 --help
expect 0 some 0 --version
expect 2 none 1 --bogus
expect 2 none 1 a.kif b.kif
expect 2 none 1 -- a.kif b.kif
grep -q '^Usage: rezo \[FILE\]$' < <("$rezo" --help) || { echo "command line: FAIL: help" >&2; failed=1; }

# No display: one line naming both variables, exit 1, whatever the command line asks to open;
# an empty variable counts as unset. --help needs no display.
for r in "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY" \
         "env -u QT_QPA_PLATFORM DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM="; do
  read -ra run <<<"$r"
  expect 1 none 1
  expect 1 none 1 game.kqv
  grep -q '^rezo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)' "$err" ||
    { echo "command line: FAIL: no display: $(cat "$err")" >&2; failed=1; }
  expect 0 some 0 --help
done
# A named platform, or either display, reaches Qt, which aborts: none of them exists here.
for r in "env -u DISPLAY -u WAYLAND_DISPLAY" \
         "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:no-such-display" \
         "env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY=no-such-display"; do
  read -ra run <<<"$r"
  expect 134 none any
done
exit $failed
