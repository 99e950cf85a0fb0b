#!/usr/bin/env bash
# The cross-check with the registry unreachable and nothing in npm's cache: it must fail at
# once (CTest's timeout is far below npm's own retries), in one line naming what it could not
# fetch and npm's own error. REZO_SKIP_NPM does not apply: this needs no registry.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
REZO_SKIP_NPM= npm_config_registry=http://127.0.0.1:9 npm_config_cache="$work/cache" \
  bash "$here/cross_check.sh" "$here" /bin/false "$work/tree" >/dev/null 2>"$work/err" || status=$?
fail() { echo "offline_test: $*"; sed 's/^/  stderr: /' "$work/err"; exit 1; }
[[ $status -eq 1 ]] || fail "exit status $status, not 1"
[[ $(wc -l <"$work/err") -eq 1 ]] || fail "not one line"
grep -q '^cross_check: cannot install .*shogiops@.* from http://127.0.0.1:9' "$work/err" ||
  fail "the line does not name the package and the registry"
grep -q 'npm says ECONNREFUSED: .*127.0.0.1:9' "$work/err" || fail "the line does not give npm's error"
