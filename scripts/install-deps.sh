#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build's Debian packages this machine
# lacks; through sudo when not run as root. Does nothing when all are present.
set -euo pipefail

packages=(g++ cmake make pkg-config python3
          libboost-dev libboost-serialization-dev libboost-thread-dev
          libhowardhinnant-date-dev libgtest-dev libgmock-dev libbenchmark-dev
          libicu-dev libprotobuf-dev nlohmann-json3-dev  # these three: benchmarks only
          clang libclang-rt-14-dev  # the fuzz targets
          libsqlite3-dev)  # the store plug-ins
# RapidJSON is a peer of the serialization benchmark only; nlohmann's json
# above also serves the serialization tests and a fuzz target, which read
# back their JSON.
packages+=(rapidjson-dev)
# The JSON reader's parser, linked into the library.
packages+=(libsimdjson-dev)
# gnuplot draws the chart of scripts/peers.sh (benchmarks only; the script
# skips the chart without it).
packages+=(gnuplot-nox)
# The store plug-ins' server back end (libpq), and the server the tests and
# benchmarks start for themselves (scripts/postgres-server.sh).
packages+=(libpq-dev postgresql)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
