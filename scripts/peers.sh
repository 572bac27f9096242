#!/usr/bin/env bash
# Builds bench/peers (optimised, -O2) and prints, for each workload and size,
# the time per object or element of each contender and our ratio to each
# peer; for W5 the live heap bytes (and allocations) per object.
#
#   scripts/peers.sh                 # every workload, 5 repetitions, medians
#   REPETITIONS=11 scripts/peers.sh 'W1|W5'   # a filter (a regular expression)
#
# BUILD_DIR (default build-peers) is the build folder it configures and uses.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-peers}
repetitions=${REPETITIONS:-5}
filter=${1:-.}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build_dir" --target peers -j"${JOBS:-4}" >/dev/null

program=$(find "$build_dir" -type f -name peers -perm -u+x | head -n 1)
[ -n "$program" ] || { echo "peers program not found under $build_dir" >&2; exit 1; }

"$program" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
awk -F, '
  function unquote(s) { gsub(/"/, "", s); return s }
  function ns(value, unit) {
    if (unit == "us") return value * 1e3
    if (unit == "ms") return value * 1e6
    if (unit == "s") return value * 1e9
    return value
  }
  function cell(value) { return value == "" ? "-" : value }
  function ratio(a, b) { return (a == "" || b == "" || b == 0) ? "-" : sprintf("%.2f", a / b) }
  /^name,/ {
    for (i = 1; i <= NF; ++i) column[unquote($i)] = i
    next
  }
  !("name" in column) { next }
  {
    name = unquote($column["name"])
    # The median of the repetitions; a single run has no aggregates.
    if (name ~ /_(mean|stddev|cv)$/) next
    sub(/_median$/, "", name)
    n = split(name, part, "/")
    workload = part[1]; contender = part[2]; size = part[3]
    key = workload SUBSEP size
    if (!(key in seen)) { seen[key] = 1; order[++rows] = key }
    if (workload == "W5") {
      raw = $column["bytes_per_object"]
      value = sprintf("%.0f (%.1f)", raw, $column["allocations_per_object"])
    } else {
      raw = ns($column["real_time"], unquote($column["time_unit"])) / size
      value = sprintf("%.1f", raw)
    }
    shown[key, contender] = value
    number[key, contender] = raw
  }
  END {
    printf "| workload | size | ours | protobuf | nlohmann | std | ours/protobuf | ours/nlohmann | ours/std |\n"
    printf "|---|---|---|---|---|---|---|---|---|\n"
    for (r = 1; r <= rows; ++r) {
      key = order[r]
      split(key, k, SUBSEP)
      printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", k[1], k[2],
        cell(shown[key, "ours"]), cell(shown[key, "protobuf"]), cell(shown[key, "nlohmann"]), cell(shown[key, "std"]),
        ratio(number[key, "ours"], number[key, "protobuf"]), ratio(number[key, "ours"], number[key, "nlohmann"]),
        ratio(number[key, "ours"], number[key, "std"])
    }
    print ""
    print "ns per object (W1, W2a, W2b) or per element (W4); W5: live heap bytes (allocations) per object."
  }'
