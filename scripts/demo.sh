#!/usr/bin/env bash
# Builds the library, its demo and the kadata tool, then runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vela_demo kadata -j "$jobs"
# The demo keeps its persistent objects in a file of the build folder, so a
# second run finds the first run's objects (unless KADATA_STORE names another).
KADATA_STORE="${KADATA_STORE:-$PWD/build/demo-store.sqlite}" ./build/bin/vela_demo
