#!/usr/bin/env bash
# Benchmark (not a test) of the desktop edition's device reads of a large offline copy: pages,
# searches and the 90-day summary in WebKitGTK and in Chromium, with the memory the reads need.
# Prints a table and bench-row lines; takes one to two minutes.
#   scripts/bench-offline.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# navigator.onLine in WebKitGTK follows GLib's network monitor; the page is served on the loopback.
export GIO_USE_NETWORK_MONITOR=base
exec npx tsx frontend/bench/offline-reads.bench.ts
