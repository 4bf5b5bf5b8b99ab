#!/usr/bin/env bash
# Load run of the print agent on loopback, in front of the real printer worker on a
# pseudo-terminal printer, which paces every print as on a port (64-byte pieces, 8 ms after
# each, the settling pause): status, printer-list and receipt print requests from several
# connections. Rounds alternate the agent and a bare Boost.Beast server under the same
# requests (both started once); after each agent round a status is asked while a long print
# runs, and is judged against a status asked while the worker was idle, just before: it is
# answered from the worker's snapshot and must not wait behind the print (goal: within 5 ms).
# Reports requests per second, failures and the agent's memory before and after;
# fails when a request failed or a side could not be measured.
#   scripts/load-agent.sh [rounds, default 3] [seconds per round, default 10] [connections, default 16]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
seconds=${2:-10}
connections=${3:-16}
long_print_bytes=17000
status_after=0.3 # seconds into the long print
wait_goal_ms=5
memory_goal=1.1

# shellcheck source=bench/agent_bench.sh
source bench/agent_bench.sh
body=$(mktemp)
marks=$(mktemp)
trap 'stop_harnesses; rm -f "$body" "$marks"' EXIT

wait_figure="print agent GET /v1/status during a $long_print_bytes-byte print"
wait_goal="≤ $wait_goal_ms ms"
load_figure="print agent mixed load, $connections connections: failed requests"
memory_figure="print agent memory after the mixed load"
not_measured() {  # why
  bench_row "$wait_figure" "not measured: $1" "idle status" 0 "$wait_goal" false
  bench_row "$load_figure" "not measured: $1" "0 failed" 0 "0 failed" false
  bench_row "$memory_figure" "not measured: $1" "before the load" 0 "≤ ${memory_goal}x" false
  exit 1
}

command -v wrk >/dev/null || not_measured "wrk is not installed"
harness=$(bench/build-harness.sh | tail -1) || not_measured "the harness did not build"
start_harness "$harness" agent || not_measured "the agent did not start"
agent_port=$started_port agent_pid=$started_pid
start_harness "$harness" bare || not_measured "the bare server did not start"
bare_port=$started_port
agent="http://127.0.0.1:$agent_port"
curl -sf -X POST "$agent/v1/connect" -d '{}' >/dev/null || not_measured "the agent could not connect its printer"

awk -v n="$long_print_bytes" 'BEGIN { printf "{\"data\":["; for (i = 0; i < n; i++) printf "%s%d", (i ? "," : ""), (i * 37) % 256; printf "]}" }' >"$body"
# Microseconds on the wall clock, without starting a process.
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Prints "status_wait_ms idle_status_ms print_ms" for a status asked $status_after s into the
# long print and one asked just before it, with the worker idle.
status_behind_print() {
  local started finished printing idle during
  # What a load round left queued is carried out first, so the long print starts at once.
  curl -sf -o /dev/null "$agent/v1/status" || return 1
  # curl's own clock: from its connect to the answer, without the process's start.
  idle=$(curl -sf -o /dev/null -w '%{time_total}' "$agent/v1/status") || return 1
  started=$(now_us)
  (curl -sf -o /dev/null -X POST -H 'Content-Type: application/json' --data-binary @"$body" "$agent/v1/print" &&
    now_us >"$marks") &
  printing=$!
  sleep "$status_after"
  during=$(curl -sf -o /dev/null -w '%{time_total}' "$agent/v1/status") || return 1
  wait "$printing" || return 1
  finished=$(cat "$marks")
  awk -v s="$during" -v i="$idle" -v p=$((finished - started)) \
    'BEGIN { printf "%.2f %.2f %.1f\n", s * 1000, i * 1000, p / 1000 }'
}

# One mixed round: the figures of wrk_figures, then the lua script's status counts.
mixed_round() {  # url seconds
  local report
  report=$(wrk -t2 -c"$connections" -d"$2s" --timeout 5s --latency -s bench/agent_load.lua "$1")
  echo "$(wrk_figures "$report") $(sed -nE 's/^result .* statuses=([^ ]*).*/\1/p' <<<"$report")"
}

pieces=$(((long_print_bytes + 63) / 64))
printf 'load: %s connections, %s rounds of %ss per side, alternated; %s cores, load %s\n' \
  "$connections" "$rounds" "$seconds" "$(nproc)" "$(load_now)"
# A short warm-up with a long print; memory is counted from after it (threads, their arenas
# and the buffers of a long body exist).
mixed_round "$agent" 2 >/dev/null
status_behind_print >/dev/null || not_measured "the long print failed"
rss_before=$(rss_kb "$agent_pid")

declare -a agent_rps bare_rps waits idles
failed_agent=0 requests_agent=0 failed_bare=0 measured=true
for round in $(seq "$rounds"); do
  read -r p50 p99 rps failed requests statuses < <(mixed_round "$agent" "$seconds")
  agent_rps+=("$rps") failed_agent=$((failed_agent + failed)) requests_agent=$((requests_agent + requests))
  printf '  round %d agent %8.0f req/s  p50 %9.1f us  p99 %10.1f us  statuses %s  failed %s  (load %s)\n' \
    "$round" "$rps" "$p50" "$p99" "$statuses" "$failed" "$(load_now)"
  if read -r wait idle print_ms < <(status_behind_print); then
    waits+=("$wait") idles+=("$idle")
    printf '  round %d agent status asked %ss into the print: answered after %s ms, idle status %s ms (print %s ms, pacing floor %s ms)\n' \
      "$round" "$status_after" "$wait" "$idle" "$print_ms" "$((pieces * 8 + 120))"
  else
    measured=false
    echo "  round $round agent: the status or the long print failed"
  fi
  read -r p50 p99 rps failed _ statuses < <(mixed_round "http://127.0.0.1:$bare_port" "$seconds")
  bare_rps+=("$rps") failed_bare=$((failed_bare + failed))
  printf '  round %d bare  %8.0f req/s  p50 %9.1f us  p99 %10.1f us  statuses %s  failed %s  (load %s)\n' \
    "$round" "$rps" "$p50" "$p99" "$statuses" "$failed" "$(load_now)"
done
rss_after=$(rss_kb "$agent_pid")

printf '  median agent %s req/s (%s), bare %s req/s: the pacing of the prints bounds the agent, not its transport\n' \
  "$(median "${agent_rps[@]}")" "$(spread "${agent_rps[@]}")" "$(median "${bare_rps[@]}")"
printf '  agent memory (RSS): %s kB after the warm-up, %s kB after the load; load %s\n' \
  "$rss_before" "$rss_after" "$(load_now)"

if [[ ${#waits[@]} -gt 0 ]]; then
  wait_ms=$(median "${waits[@]}") idle_ms=$(median "${idles[@]}")
  wait_ratio=$(ratio_of "$wait_ms" "$idle_ms")
  wait_met=$(at_most "$wait_ms" "$wait_goal_ms")
  $measured || wait_met=false
  bench_row "$wait_figure" "$wait_ms ms (median of ${#waits[@]})" "$idle_ms ms idle status, same run" \
    "$wait_ratio" "$wait_goal" "$wait_met"
else
  bench_row "$wait_figure" "not measured: every status or long print failed" "idle status" 0 "$wait_goal" false
fi
load_met=false
[[ $failed_agent -eq 0 ]] && load_met=true
bench_row "$load_figure" "$failed_agent of $requests_agent requests failed" "0 failed" \
  "$(ratio_of "$failed_agent" "$requests_agent")" "0 failed" "$load_met"
memory_ratio=$(ratio_of "$rss_after" "$rss_before")
bench_row "$memory_figure" "$rss_after kB RSS" "$rss_before kB after the warm-up" "$memory_ratio" "≤ ${memory_goal}x" \
  "$(at_most "$memory_ratio" "$memory_goal")"
[[ $failed_agent -eq 0 && $failed_bare -eq 0 ]] && $measured
