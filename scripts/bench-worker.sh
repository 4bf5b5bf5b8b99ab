#!/usr/bin/env bash
# Builds and runs the printer worker benchmark (a plain C++ program, no build system needed):
# prints of a receipt and of the largest stream on a pseudo-terminal, several runs each with
# the machine's load beside them, against the pacing floor (goal: within 1.02x). Exits 0 when
# every case was measured, met or not.
#   scripts/bench-worker.sh [receipt runs, default 9] [largest stream runs, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${BENCH_OUT:-build-bench}
mkdir -p "$out"
sources=(bench/print_worker_bench.cpp src/printing/print_worker.cpp src/printing/print_channel.cpp
  src/printing/printer_discovery.cpp src/printing/serial/serial_*.cpp)
# shellcheck disable=SC2046
c++ -std=c++20 -O2 -Wall -Wextra -Isrc "${sources[@]}" $(pkg-config --cflags --libs libserialport) -pthread \
  -o "$out/print_worker_bench"
printf 'bench printer worker on %s cores, load %s\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
"$out/print_worker_bench" "$@"
