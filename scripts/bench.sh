#!/usr/bin/env bash
# Runs every benchmark one after another and prints one table of their judged figures: figure,
# measured value, reference measured in the same run (or the budget), ratio, goal and whether it
# was met. Each benchmark's own output is kept in build-bench/logs/. Not a test: run it on a quiet
# machine, after scripts/build.sh build-test -DLUMARO_TEST_BUILD=ON.
#   scripts/bench.sh [name ...]   (names from the list below; all when none is given)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
logs=$root/build-bench/logs
mkdir -p "$logs"

# name, then the command that runs it from the repository root.
benchmarks=(
  "assets|node e2e/bench/asset-sizes.mjs"
  "escpos|npx tsx frontend/bench/escpos.bench.ts"
  "summary-compute|cd frontend && npx tsx bench/ringkasan.bench.ts"
  "stand-in|npm exec -w local-services -- tsx bench/bench.ts"
  "ai-free|npm exec -w local-services -- tsx bench/ai-bench.ts"
  "worker|bash scripts/bench-worker.sh"
  "agent|bash scripts/bench-agent.sh"
  "agent-single|bash scripts/bench-agent.sh 7 3 1"
  "agent-load|bash scripts/load-agent.sh"
  "agent-tricklers|bash scripts/bench-agent-tricklers.sh"
  "startup|bash scripts/bench-startup.sh"
  "first-render|node e2e/bench/first-render.mjs"
  "cashier|node e2e/bench/kasir.bench.mjs"
  "products|node e2e/bench/produk.bench.mjs"
  "sales|npx tsx e2e/bench/transaksi.bench.ts"
  "summary|node e2e/bench/ringkasan.bench.mjs"
  "exports|node e2e/bench/exports.bench.mjs"
  "store-chat|node e2e/bench/storeChat.bench.mjs"
  "offline-reads|bash scripts/bench-offline.sh"
  "offline-disk|bash scripts/bench-offline-disk.sh"
  "ai-chart|npx tsx e2e/bench/aiChart.bench.ts"
  "window|npx tsx e2e/bench/window.bench.ts"
)

wanted=("$@")
chosen() {
  ((${#wanted[@]} == 0)) && return 0
  local name
  for name in "${wanted[@]}"; do [[ $name == "$1" ]] && return 0; done
  return 1
}

[[ -f frontend/dist/index.html ]] || npm run build -w frontend --silent
failed=()
for entry in "${benchmarks[@]}"; do
  name=${entry%%|*}
  command=${entry#*|}
  chosen "$name" || continue
  echo "=== $name: $command (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  started=$(date +%s)
  # A benchmark may end with a failure status because a goal was missed; one that printed no
  # judged figure at all failed, and still shows in the table as a goal not met.
  if ! bash -c "$command" 2>&1 | tee "$logs/$name.log" && ! grep -q '^bench-row ' "$logs/$name.log"; then
    failed+=("$name")
    printf 'bench-row {"figure":"%s","value":"the benchmark failed: see build-bench/logs/%s.log","reference":"","ratio":null,"goal":"","met":false}\n' \
      "$name" "$name" >>"$logs/$name.log"
  fi
  echo "=== $name took $(($(date +%s) - started)) s"
done

echo
echo "Benchmarks on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
for entry in "${benchmarks[@]}"; do
  name=${entry%%|*}
  chosen "$name" || continue
  sed -n "s/^bench-row /$name\t/p" "$logs/$name.log"
done | node scripts/bench-table.mjs
((${#failed[@]} == 0)) || { echo "failed: ${failed[*]}"; exit 1; }
