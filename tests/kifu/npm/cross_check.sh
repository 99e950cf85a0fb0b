#!/usr/bin/env bash
# Installs the pinned record libraries (package-lock.json) into the build tree, writes random
# games that stay within standard shogi in every export format, and has the libraries read them:
# their moves and positions (cross_check.mjs), and the header, comments, times, ends and
# variations of the records that hold them (rich_check.mjs).
# Usage: cross_check.sh SOURCE_DIR GAMES_TOOL WORK_DIR
# REZO_SKIP_NPM=1, for a machine that cannot reach the npm registry, skips it (exit status 77,
# which CTest reports as skipped).
set -euo pipefail
src=$1
games_tool=$2
work=$3
if [[ ${REZO_SKIP_NPM:-} == 1 ]]; then
  echo "cross_check: SKIPPED because REZO_SKIP_NPM=1 is set: no other program reads" \
    "rezo-kifu's exports" >&2
  exit 77
fi
mkdir -p "$work"

# Installed once per build tree, and again only when the pinned versions change. One try with
# a short timeout: an unreachable registry fails in seconds, not after npm's minutes of retries.
# A failure is one line: what was to be installed, from where, and npm's own error (its code,
# such as ECONNREFUSED or SELF_SIGNED_CERT_IN_CHAIN, and its first message).
if [[ ! -d $work/node_modules ]] || ! cmp -s "$src/package-lock.json" "$work/installed-lock.json"
then
  rm -f "$work/installed-lock.json"
  cp "$src/package.json" "$src/package-lock.json" "$work/"
  if ! (cd "$work" && npm ci --no-audit --no-fund --prefer-offline --fetch-retries=0 \
    --fetch-timeout=20000 --loglevel=error) >"$work/npm.log" 2>&1; then
    pinned=$(node -e 'const fs = require("fs");
      const p = JSON.parse(fs.readFileSync(process.argv[1], "utf8")).packages;
      console.log(Object.keys(p).filter(k => k).map(k =>
        k.replace(/^.*node_modules\//, "") + "@" + p[k].version).join(", "))' \
      "$src/package-lock.json")
    said=$(sed -n -E 's/^npm (ERR!|error) //p' "$work/npm.log")
    code=$(sed -n 's/^code //p' <<<"$said" | head -n1)
    reason=$(grep -v -E '^(code|errno|syscall) |^ *$' <<<"$said" | head -n1 || true)
    reason=${code:+$code: }$reason
    [[ -n $reason ]] || reason=$(tail -n1 "$work/npm.log")
    echo "cross_check: cannot install $pinned from $(npm config get registry): npm says" \
      "$reason (npm's log: $work/npm.log; REZO_SKIP_NPM=1 skips this check)" >&2
    exit 1
  fi
  cp "$src/package-lock.json" "$work/installed-lock.json"
fi
cp "$src/cross_check.mjs" "$src/rich_check.mjs" "$work/"
rm -rf "$work/games"
mkdir "$work/games"
"$games_tool" "$work/games" 60
status=0
node "$work/cross_check.mjs" "$work/games" || status=1
node "$work/rich_check.mjs" "$work/games" || status=1
exit $status
