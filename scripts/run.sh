#!/usr/bin/env bash
# Sets up, builds and starts the board.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
# The tests and benchmarks stay out: they need tools that only scripts/test.sh installs.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREZO_TESTS=OFF -DREZO_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target rezo
exec build/ui/rezo
