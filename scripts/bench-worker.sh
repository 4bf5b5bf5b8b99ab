#!/usr/bin/env bash
# Builds and runs the printer worker benchmark (a plain C++ program, no build system needed).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${BENCH_OUT:-build-bench}
mkdir -p "$out"
sources=(bench/print_worker_bench.cpp src/printing/print_worker.cpp src/printing/print_channel.cpp
  src/printing/printer_discovery.cpp src/printing/serial/serial_*.cpp)
c++ -std=c++20 -O2 -Wall -Wextra -Isrc "${sources[@]}" $(pkg-config --cflags --libs libserialport) -pthread \
  -o "$out/print_worker_bench"
"$out/print_worker_bench"
