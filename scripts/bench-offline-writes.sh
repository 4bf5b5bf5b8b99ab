#!/usr/bin/env bash
# Benchmark (not a test) of the desktop edition's device writes on a large offline copy: a checkout and a
# product edit made offline in WebKitGTK and in Chromium, and where one store update spends its time.
# Prints a table and bench-row lines; takes two to four minutes.
#   scripts/bench-offline-writes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# navigator.onLine in WebKitGTK follows GLib's network monitor; the page is served on the loopback.
export GIO_USE_NETWORK_MONITOR=base
exec npx tsx frontend/bench/offline-writes.bench.ts
