#!/usr/bin/env bash
# Sets up the machine, builds the application, starts the local stand-in services with the
# seeded demo shop and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build -DLUMARO_BUILD_TESTS=OFF -DLUMARO_TEST_BUILD=OFF

services_pid=
cleanup() { [[ -n "$services_pid" ]] && kill "$services_pid" 2>/dev/null || true; }
trap cleanup EXIT INT TERM
if [[ -f local-services/src/main.ts ]]; then
  npm start -w local-services --silent -- --seed-demo &
  services_pid=$!
  for _ in $(seq 1 100); do
    curl -fsS -o /dev/null http://localhost:4322/ 2>/dev/null && break
    sleep 0.2
  done
fi
if [[ -x scripts/install-desktop-entry.sh ]]; then
  scripts/install-desktop-entry.sh "$(pwd)/build/lumaro"
fi
./build/lumaro
