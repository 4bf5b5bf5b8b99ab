#!/usr/bin/env bash
# Latency and throughput of the print agent's GET /v1/status beside a bare Boost.Beast server
# answering fixed JSON, measured in the same run on this machine, as ratios (goal: within 1.5x),
# and the agent's memory before and after a run of load.
# The bare server runs with the agent's connection settings (its threads, one request per
# connection); a second bare run with keep-alive is shown for reference.
#   scripts/bench-agent.sh [seconds per run, default 10] [connections, default 8]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
connections=${2:-8}
goal=1.5

harness=$(bench/build-harness.sh | tail -1)
pids=()
outputs=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -f "${outputs[@]}"' EXIT

start() {  # mode [extra]; sets started_port
  local out
  out=$(mktemp)
  outputs+=("$out")
  "$harness" "$@" >"$out" &
  pids+=($!)
  for _ in $(seq 100); do grep -q '^port ' "$out" && break; sleep 0.05; done
  started_port=$(sed -n 's/^port //p' "$out")
  [[ -n $started_port ]] || { echo "server $* did not start"; exit 1; }
}

to_us() {  # wrk latency text (e.g. 812.00us, 1.20ms, 1.01s) to microseconds
  awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) m = 1; else if (v ~ /ms$/) m = 1000; else if (v ~ /s$/) m = 1000000; else m = 1; printf "%.1f", n * m }'
}

measure() {  # name port; prints "name p50_us p99_us rps errors"
  local report p50 p99 rps errors
  curl -sf "http://127.0.0.1:$2/v1/status" >/dev/null
  report=$(wrk -t2 -c"$connections" -d"${seconds}s" --timeout 5s --latency "http://127.0.0.1:$2/v1/status")
  p50=$(awk '$1 == "50%" { print $2 }' <<<"$report")
  p99=$(awk '$1 == "99%" { print $2 }' <<<"$report")
  rps=$(awk '$1 == "Requests/sec:" { print $2 }' <<<"$report")
  errors=$(awk '/Socket errors|Non-2xx/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+,?$/) s += $i } END { print s + 0 }' <<<"$report")
  echo "$1 $(to_us "$p50") $(to_us "$p99") $rps $errors"
}

start agent 0; agent_port=$started_port
start bare 0; bare_port=$started_port
start bare 0 keep-alive; defaults_port=$started_port

rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
agent_pid=${pids[0]}
rss_before=$(rss "$agent_pid")
read -r _ a50 a99 arps aerr < <(measure agent "$agent_port")
rss_after=$(rss "$agent_pid")
read -r _ b50 b99 brps berr < <(measure bare "$bare_port")
read -r _ d50 d99 drps derr < <(measure bare-keep-alive "$defaults_port")

printf 'bench GET /v1/status, %s connections, %ss each, %s cores\n' "$connections" "$seconds" "$(nproc)"
printf '  %-30s p50 %9.1f us  p99 %9.1f us  %10.0f req/s  errors %s\n' \
  "agent" "$a50" "$a99" "$arps" "$aerr" \
  "bare (agent's settings)" "$b50" "$b99" "$brps" "$berr" \
  "bare (keep-alive)" "$d50" "$d99" "$drps" "$derr"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
r50=$(ratio "$a50" "$b50"); r99=$(ratio "$a99" "$b99"); rrps=$(ratio "$brps" "$arps")
verdict=$(awk -v x="$r50" -v y="$r99" -v z="$rrps" -v g="$goal" 'BEGIN { print (x <= g && y <= g && z <= g) ? "within" : "NOT within" }')
printf 'bench ratios agent/bare: p50 %sx, p99 %sx, throughput %sx slower; %s the %sx goal\n' "$r50" "$r99" "$rrps" "$verdict" "$goal"
printf 'bench agent memory (RSS): %s kB before the run, %s kB after\n' "$rss_before" "$rss_after"
printf 'bench for reference, agent/bare with keep-alive: p50 %sx, p99 %sx, throughput %sx slower\n' \
  "$(ratio "$a50" "$d50")" "$(ratio "$a99" "$d99")" "$(ratio "$drps" "$arps")"
