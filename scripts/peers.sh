#!/usr/bin/env bash
# Builds bench/peers (optimised, -O2), runs it and writes, for each workload
# and size, the time per object or element of each contender (medians of the
# repetitions), our ratio to each peer, the bytes per second of the JSON
# workloads (W3 writing, W6 reading), the JSON bytes per object and, for W5,
# the live heap bytes (and allocations) per object; then draws the ratios
# per workload and size as a chart with gnuplot (skipped, with a message,
# when gnuplot is absent).
#
#   scripts/peers.sh                           # every workload and size, 5 repetitions
#   REPETITIONS=3 scripts/peers.sh '/(1000|10000)$'   # a filter (regular expression on
#                                              # "<workload>/<contender>/<size>")
#
# Writes into OUT_DIR (default build-peers/results): peers.md (the table, also
# printed), peers.csv (Google Benchmark's own figures), peers-ratios.dat and
# peers.svg and peers.png (the chart). BUILD_DIR (default build-peers) is the build folder
# it configures and uses; JOBS (default 3) the build's parallel jobs; RUN=0
# writes the table and chart again from the last peers.csv without running.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-peers}
out_dir=${OUT_DIR:-$build_dir/results}
repetitions=${REPETITIONS:-5}
filter=${1:-.}

mkdir -p "$out_dir"
csv=$out_dir/peers.csv
table=$out_dir/peers.md
ratios=$out_dir/peers-ratios.dat
chart=$out_dir/peers.svg
png=$out_dir/peers.png

# RUN=0 only writes the table and the chart again from the last peers.csv.
if [ "${RUN:-1}" != 0 ]; then
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELA_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$build_dir" --target peers -j"${JOBS:-3}" >/dev/null

  program=$(find "$build_dir" -type f -name peers -perm -u+x | head -n 1)
  [ -n "$program" ] || { echo "peers program not found under $build_dir" >&2; exit 1; }

  "$program" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>"$out_dir/peers.stderr" >"$csv"
fi

awk -F, -v ratios="$ratios" -v repetitions="$repetitions" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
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
    split(name, part, "/")
    workload = part[1]; contender = part[2]; size = part[3]
    if ($column["error_occurred"] == "true") {
      errors[++errorCount] = name ": " unquote($column["error_message"])
      next
    }
    key = workload SUBSEP size
    if (!(key in seen)) { seen[key] = 1; keys[++rows] = key; rank[key] = sprintf("%-20s %012d", workload, size) }
    if (workload == "W5") {
      raw = $column["bytes_per_object"]
      value = sprintf("%.0f (%.1f)", raw, $column["allocations_per_object"])
    } else {
      raw = ns($column["real_time"], unquote($column["time_unit"])) / size
      value = sprintf("%.1f", raw)
    }
    shown[key, contender] = value
    number[key, contender] = raw
    if (workload == "W3" || workload == "W6") {
      speed[key, contender] = sprintf("%.0f", $column["bytes_per_second"] / 1e6)
      if ($column["json_bytes_per_object"] != "" && $column["json_bytes_per_object"] != 0)
        jsonBytes[key, contender] = sprintf("%.0f", $column["json_bytes_per_object"])
    }
  }
  END {
    # Rows by workload, then size (the program runs them by contender).
    for (r = 1; r <= rows; ++r) order[r] = keys[r]
    for (r = 2; r <= rows; ++r)
      for (s = r; s > 1 && rank[order[s - 1]] > rank[order[s]]; --s) { t = order[s]; order[s] = order[s - 1]; order[s - 1] = t }
    n = split("protobuf nlohmann rapidjson std sqlite", peer, " ")
    printf "| workload | size | ours"
    for (p = 1; p <= n; ++p) printf " | %s", peer[p]
    for (p = 1; p <= n; ++p) printf " | ours/%s", peer[p]
    printf " |\n|---|---|---"
    for (p = 1; p <= 2 * n; ++p) printf "|---"
    printf "|\n"
    printf "row" > ratios
    for (p = 1; p <= n; ++p) printf " ours/%s", peer[p] > ratios
    printf "\n" > ratios
    for (r = 1; r <= rows; ++r) {
      key = order[r]
      split(key, k, SUBSEP)
      printf "| %s | %s | %s", k[1], k[2], cell(shown[key, "ours"])
      for (p = 1; p <= n; ++p) printf " | %s", cell(shown[key, peer[p]])
      printf "\"%s %s\"", k[1], k[2] > ratios
      for (p = 1; p <= n; ++p) {
        q = ratio(number[key, "ours"], number[key, peer[p]])
        printf " | %s", q
        printf " %s", q > ratios
      }
      printf " |\n"
      printf "\n" > ratios
    }
    print ""
    print "ns per object (W1, W2a by name, W2b by handle, W3 writing JSON, W6 reading it, W7 the store) or per"
    print "element (W4); W5: live heap bytes (allocations) per object after W1. Medians of " repetitions " repetitions;"
    print "load average at the end of the run " load " (a shared machine: single cells move by tens of percent)."
    print ""
    print "| JSON | size | ours MB/s | protobuf MB/s | nlohmann MB/s | rapidjson MB/s | bytes per object (ours / protobuf / nlohmann / rapidjson) |"
    print "|---|---|---|---|---|---|---|"
    for (r = 1; r <= rows; ++r) {
      key = order[r]
      split(key, k, SUBSEP)
      if (k[1] != "W3" && k[1] != "W6") continue
      printf "| %s | %s | %s | %s | %s | %s | %s / %s / %s / %s |\n", k[1], k[2],
        cell(speed[key, "ours"]), cell(speed[key, "protobuf"]), cell(speed[key, "nlohmann"]), cell(speed[key, "rapidjson"]),
        cell(jsonBytes[key, "ours"]), cell(jsonBytes[key, "protobuf"]), cell(jsonBytes[key, "nlohmann"]),
        cell(jsonBytes[key, "rapidjson"])
    }
    if (errorCount > 0) {
      print ""
      print "Benchmarks that stopped with an error:"
      for (e = 1; e <= errorCount; ++e) print "- " errors[e]
    }
  }' "$csv" | tee "$table"

echo
echo "Table: $table"
if command -v gnuplot >/dev/null 2>&1; then
  gnuplot <<EOF
set terminal svg size 1600,700 dynamic font "sans,11"
set output "$chart"
set title "Our time (W5: bytes) over each peer's, per workload and size (below 1: we lead); log scale"
set datafile missing "-"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set logscale y 2
set yrange [0.1:*]
set ylabel "ours / peer"
set xtics rotate by -45 scale 0 font ",9"
set grid ytics
set key top left
set rmargin 10
set arrow from graph 0, first 1 to graph 1, first 1 nohead lw 2 lc rgb "black"
plot for [c=2:6] "$ratios" using c:xtic(1) title columnhead(c)
set terminal pngcairo size 1600,700 font "sans,10"
set output "$png"
replot
EOF
  echo "Chart: $chart (and $png)"
else
  echo "Chart skipped: gnuplot is not installed (scripts/install-deps.sh installs gnuplot-nox)."
fi
