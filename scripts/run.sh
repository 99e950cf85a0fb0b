#!/usr/bin/env bash
# Sets up, builds and starts the board, one line per step; the build's output is kept in
# build/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
source scripts/steps.sh
log=$logs/run.log
rm -f "$log"
# The tests and benchmarks stay out: they need tools that only scripts/test.sh installs.
step "$log" "run: setting up the build in build/ (log: $log)" \
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREZO_TESTS=OFF -DREZO_BENCH=OFF
step "$log" "run: building the board" cmake --build build -j"$(nproc)" --target rezo
echo "run: starting build/ui/rezo"
exec build/ui/rezo
