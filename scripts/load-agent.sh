#!/usr/bin/env bash
# Load run of the print agent on loopback: concurrent status, printer-list and print requests
# for a bounded time against a pseudo-terminal printer (bench/agent_harness). Reports requests
# per second, errors and the agent's resident memory before and after; fails on any error.
#   scripts/load-agent.sh [seconds, default 20] [connections, default 16]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
connections=${2:-16}

harness=$(bench/build-harness.sh | tail -1)
out=$(mktemp)
"$harness" agent 0 >"$out" &
agent_pid=$!
trap 'kill "$agent_pid" 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 100); do grep -q '^port ' "$out" && break; sleep 0.05; done
port=$(sed -n 's/^port //p' "$out")
[[ -n $port ]] || { echo "the agent did not start"; exit 1; }
base="http://127.0.0.1:$port"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$agent_pid/status"; }
curl -sf -X POST "$base/v1/connect" -d '{}' >/dev/null
rss_before=$(rss)

result=$(wrk -t2 -c"$connections" -d"${seconds}s" --timeout 5s -s bench/agent_load.lua "$base" | grep '^result ')
rss_after=$(rss)

requests=$(sed -E 's/.* requests=([0-9]+).*/\1/' <<<"$result")
duration=$(sed -E 's/.* seconds=([0-9.]+).*/\1/' <<<"$result")
statuses=$(sed -E 's/.* statuses=([^ ]*).*/\1/' <<<"$result")
socket_errors=$(awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^(connect|read|write|timeout)=/) { split($i, kv, "="); s += kv[2] } } END { print s + 0 }' <<<"$result")
not_ok=$(tr ',' '\n' <<<"$statuses" | awk -F= '$1 != 200 { s += $2 } END { print s + 0 }')
errors=$((socket_errors + not_ok))

printf 'load: %s connections for %ss: %d requests, %.0f requests/s, statuses %s, errors %d (socket %d, non-200 %d)\n' \
  "$connections" "$seconds" "$requests" "$(bc -l <<<"$requests / $duration")" "$statuses" "$errors" "$socket_errors" "$not_ok"
printf 'load: agent memory (RSS) %s kB before, %s kB after\n' "$rss_before" "$rss_after"
[[ $errors -eq 0 ]]
