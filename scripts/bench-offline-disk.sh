#!/usr/bin/env bash
# Benchmark (not a test) of the offline copy on a real disk: device checkouts at 10,000, 100,000 and
# 1,000,000 stored sales, reads and the upgrade of a version-1 record, in WebKitGTK and Chromium with
# persistent website data, beside the version-1 layout of the same run. Takes several minutes.
#   scripts/bench-offline-disk.sh [--quick]   (--quick leaves out the million)
set -euo pipefail
cd "$(dirname "$0")/.."
export GIO_USE_NETWORK_MONITOR=base
exec npx tsx frontend/bench/offline-disk.bench.ts "$@"
