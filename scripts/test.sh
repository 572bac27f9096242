#!/usr/bin/env bash
# Builds and runs the tests twice: a normal build (with the benchmarks built,
# so that they keep compiling; its test run also builds and runs the fuzz
# targets with clang) and a build with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, where any report fails the
# run. A third build under ThreadSanitizer makes only the library, its
# plug-ins and the thread stress test, and runs that test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The tests start their own PostgreSQL servers in the build folders; stop
# them whatever happens to the run.
stop_servers() {
  for dir in build/postgres-server build-sanitize/postgres-server; do
    [ ! -d "$dir" ] || scripts/postgres-server.sh stop "$dir" || true
  done
}
trap stop_servers EXIT

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== thread sanitizer build (the thread stress test only)"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_SANITIZE_THREAD=ON -DVELA_BUILD_EXAMPLES=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target test_stress
TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -R '^test_stress$'
