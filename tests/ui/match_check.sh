#!/usr/bin/env bash
# Writes the records of a few matches as Save writes them (ui_match_records) and has tsshogi and
# json-kifu-format read them (match_check.mjs) from NPM_DIR, where the record cross-check
# installed them. REZO_SKIP_NPM=1 skips it (exit status 77), as it skips the cross-check.
# Usage: match_check.sh SOURCE_DIR RECORDS_TOOL NPM_DIR
set -euo pipefail
src=$1
tool=$2
npm_dir=$3
if [[ ${REZO_SKIP_NPM:-} == 1 ]]; then
  echo "match_check: SKIPPED because REZO_SKIP_NPM=1 is set" >&2
  exit 77
fi
rm -rf "$npm_dir/matches"
mkdir -p "$npm_dir/matches"
"$tool" "$npm_dir/matches"
cp "$src/match_check.mjs" "$npm_dir/"
node "$npm_dir/match_check.mjs" "$npm_dir/matches"
