#!/usr/bin/env bash
# Builds the library and its demo, then runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vela_demo -j "$jobs"
./build/bin/vela_demo
