#!/usr/bin/env bash
# The real program's command line: --help and --version answer on standard output with exit
# code 0, a usage error is one line on standard error and exit code 2, and all of them end the
# program before Qt starts (the platform named here does not exist, so starting Qt would abort).
# Usage: command_line.sh path/to/rezo
set -uo pipefail
rezo=${1:?usage: command_line.sh path/to/rezo}
export QT_QPA_PLATFORM=no-such-platform
failed=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

expect() {  # status stdout-lines stderr-lines args...
  local status=$1 lines=$2 errors=$3
  shift 3
  "$rezo" "$@" >"$out" 2>"$err" </dev/null
  local got=$?
  if [[ $got -ne $status || ( $lines == some && ! -s $out ) || ( $lines == none && -s $out ) ||
        $(wc -l <"$err") -ne $errors ]]; then
    echo "command line: FAIL: rezo $* exited $got with $(wc -l <"$out") lines out," \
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
exit $failed
