#!/usr/bin/env bash
# Builds bench/agent_harness in build-bench/ (the print agent library and the harness).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLUMARO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target lumaro_printing -j3 >/dev/null
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra -DBOOST_ASIO_NO_DEPRECATED -Isrc -Ibuild-bench/generated bench/agent_harness.cpp \
  build-bench/src/printing/liblumaro_printing.a \
  $(pkg-config --cflags --libs libserialport) -pthread -o build-bench/agent_harness
echo build-bench/agent_harness
