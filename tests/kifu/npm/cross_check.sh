#!/usr/bin/env bash
# Installs the pinned record library (package-lock.json) into the build tree, writes random
# games that stay within standard shogi in every export format, and has the library read them.
# Usage: cross_check.sh SOURCE_DIR GAMES_TOOL WORK_DIR
set -euo pipefail
src=$1
games_tool=$2
work=$3
mkdir -p "$work"
cp "$src/package.json" "$src/package-lock.json" "$src/cross_check.mjs" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
rm -rf "$work/games"
mkdir "$work/games"
"$games_tool" "$work/games" 60
node "$work/cross_check.mjs" "$work/games"
