#!/usr/bin/env bash
# The batch benchmark: 500 real-length KIF games converted to CSA in one run, by
# `rezo-kifu convert --to csa -d` (every file made durable) and by shogiops in one node process
# (nothing made durable), taking turns five times; prints each one's median wall time and
# their ratio. shogiops is the version tests/kifu/npm pins, installed into the build folder once.
# Usage: bench/batch.sh BUILD_DIR [REZO_KIFU_BEFORE]
# With a second rezo-kifu (an older build), its `import -d` of the same games is timed beside
# this build's, for the cost of durability before and after.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$1
before=${2:-}
work=$build/bench/batch
mkdir -p "$work"
lock=$src/tests/kifu/npm/package-lock.json
if [[ ! -d $work/node_modules ]] || ! cmp -s "$lock" "$work/installed-lock.json"; then
  cp "$src/tests/kifu/npm/package.json" "$lock" "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --prefer-offline --fetch-retries=0 \
    --fetch-timeout=20000 --loglevel=error) >"$work/npm.log" 2>&1 ||
    { echo "batch: cannot install the pinned npm packages (npm's log: $work/npm.log)" >&2; exit 1; }
  cp "$lock" "$work/installed-lock.json"
fi
cp "$src/bench/batch_convert.mjs" "$work/"
games=$work/games
rm -rf "$games" && mkdir "$games"
"$build/bench/batch_games" "$games" 500

# Milliseconds one command takes, into the named array; its output folder is made afresh.
declare -a rezo shogiops old new
timed() {
  local -n into=$1
  shift
  rm -rf "$work/out" && mkdir "$work/out"
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  into+=($(( (end - start) / 1000000 )))
}
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }

for _ in 1 2 3 4 5; do
  timed rezo "$build/kifu/rezo-kifu" convert --to csa -d "$work/out" "$games"/*.kifu
  timed shogiops node "$work/batch_convert.mjs" "$games" "$work/out"
  if [[ -n $before ]]; then
    timed old "$before" import -d "$work/out" "$games"/*.kifu
    timed new "$build/kifu/rezo-kifu" import -d "$work/out" "$games"/*.kifu
  fi
done
r=$(median "${rezo[@]}")
s=$(median "${shogiops[@]}")
echo "batch of 500 games, median of 5: rezo-kifu convert -d ${r} ms, shogiops ${s} ms" \
  "(runs: ${rezo[*]} / ${shogiops[*]})"
awk -v r="$r" -v s="$s" 'BEGIN { printf "rezo-kifu ÷ shogiops: %.2f\n", r / s }'
if [[ -n $before ]]; then
  echo "import -d, median of 5: before $(median "${old[@]}") ms, after $(median "${new[@]}") ms" \
    "(runs: ${old[*]} / ${new[*]})"
fi
