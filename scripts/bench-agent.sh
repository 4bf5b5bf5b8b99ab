#!/usr/bin/env bash
# Latency and throughput of the print agent's GET /v1/status beside a bare Boost.Beast server
# with the agent's connection settings (its threads, one request per connection) answering
# fixed JSON, as ratios (goals: p50 within 1.2x, throughput within 1.1x), the agent's memory
# before and after the rounds, and a status asked during a long print against one asked idle
# (goal: within 5 ms). Both servers start once; wrk rounds alternate the two sides, the first
# side swapping each round, and each side's median over the rounds is compared, so a change in
# the machine's load meets both sides alike. The agent runs in front of the real printer worker
# on a pseudo-terminal printer.
#   scripts/bench-agent.sh [rounds, default 7] [seconds per round, default 3] [connections, default 8]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
seconds=${2:-3}
connections=${3:-8}
p50_goal=1.2
throughput_goal=1.1
memory_goal=1.1
print_bytes=17000
status_goal_ms=5
figure="print agent GET /v1/status, $connections connections"

# shellcheck source=bench/agent_bench.sh
source bench/agent_bench.sh
trap stop_harnesses EXIT

not_measured() {  # why
  bench_row "$figure: p50" "not measured: $1" "bare Beast server" 0 "≤ ${p50_goal}x" false
  bench_row "$figure: throughput (times slower)" "not measured: $1" "bare Beast server" 0 "≤ ${throughput_goal}x" false
  bench_row "print agent GET /v1/status during a $print_bytes-byte print" "not measured: $1" "idle status" 0 "≤ $status_goal_ms ms" false
  bench_row "print agent memory after the status rounds" "not measured: $1" "before the rounds" 0 "≤ ${memory_goal}x" false
  exit 1
}

command -v wrk >/dev/null || not_measured "wrk is not installed"
harness=$(bench/build-harness.sh | tail -1) || not_measured "the harness did not build"
start_harness "$harness" agent || not_measured "the agent did not start"
agent_port=$started_port agent_pid=$started_pid
start_harness "$harness" bare || not_measured "the bare server did not start"
bare_port=$started_port

printf 'bench GET /v1/status: %s connections, %s rounds of %ss per side, alternated; %s cores, load %s\n' \
  "$connections" "$rounds" "$seconds" "$(nproc)" "$(load_now)"
# A short warm-up of each side; memory is counted from after it (threads and their arenas exist).
wrk_round "http://127.0.0.1:$agent_port/v1/status" 1 "$connections" >/dev/null
wrk_round "http://127.0.0.1:$bare_port/v1/status" 1 "$connections" >/dev/null
rss_before=$(rss_kb "$agent_pid")

declare -a a50 a99 arps b50 b99 brps
failed_agent=0 failed_bare=0
for round in $(seq "$rounds"); do
  order=(agent bare)
  ((round % 2)) || order=(bare agent)
  for side in "${order[@]}"; do
    port_var=${side}_port
    read -r p50 p99 rps failed _ < <(wrk_round "http://127.0.0.1:${!port_var}/v1/status" "$seconds" "$connections")
    printf '  round %d %-5s p50 %8.1f us  p99 %9.1f us  %8.0f req/s  failed %s  (load %s)\n' \
      "$round" "$side" "$p50" "$p99" "$rps" "$failed" "$(load_now)"
    if [[ $side == agent ]]; then
      a50+=("$p50") a99+=("$p99") arps+=("$rps") failed_agent=$((failed_agent + failed))
    else
      b50+=("$p50") b99+=("$p99") brps+=("$rps") failed_bare=$((failed_bare + failed))
    fi
  done
done
rss_after=$(rss_kb "$agent_pid")

m_a50=$(median "${a50[@]}") m_a99=$(median "${a99[@]}") m_arps=$(median "${arps[@]}")
m_b50=$(median "${b50[@]}") m_b99=$(median "${b99[@]}") m_brps=$(median "${brps[@]}")
printf '  median agent p50 %s us (%s), p99 %s us (%s), %s req/s (%s)\n' \
  "$m_a50" "$(spread "${a50[@]}")" "$m_a99" "$(spread "${a99[@]}")" "$m_arps" "$(spread "${arps[@]}")"
printf '  median bare  p50 %s us (%s), p99 %s us (%s), %s req/s (%s)\n' \
  "$m_b50" "$(spread "${b50[@]}")" "$m_b99" "$(spread "${b99[@]}")" "$m_brps" "$(spread "${brps[@]}")"
printf '  agent memory (RSS): %s kB after the warm-up, %s kB after the rounds; load %s\n' \
  "$rss_before" "$rss_after" "$(load_now)"

# A side with failed requests has no figure to compare.
clean=true
[[ $failed_agent -eq 0 && $failed_bare -eq 0 ]] || clean=false
note=""
$clean || note=" ($failed_agent agent and $failed_bare bare requests failed)"
row() {  # what agent bare ratio unit goal
  local met goal_text=""
  met=null
  if [[ -n ${6:-} ]]; then
    met=$(at_most "$4" "$6") goal_text="≤ ${6}x"
    $clean || met=false
  fi
  bench_row "$figure: $1" "$2 $5$note" "bare Beast server $3 $5" "$4" "$goal_text" "$met" "$rounds"
}
row p50 "$m_a50" "$m_b50" "$(ratio_of "$m_a50" "$m_b50")" µs "$p50_goal"
row p99 "$m_a99" "$m_b99" "$(ratio_of "$m_a99" "$m_b99")" µs
row "throughput (times slower)" "$m_arps" "$m_brps" "$(ratio_of "$m_brps" "$m_arps")" req/s "$throughput_goal"
# A status during a long print beside an idle one, each on curl's own clock (not its start).
status_ms() { curl -sf -o /dev/null -w '%{time_total}' "http://127.0.0.1:$agent_port/v1/status" | awk '{ printf "%.3f", $1 * 1000 }'; }
body=$(mktemp)
awk -v n="$print_bytes" 'BEGIN { printf "{\"data\":["; for (i = 0; i < n; i++) printf "%s%d", (i ? "," : ""), (i * 37) % 256; printf "]}" }' >"$body"
declare -a idle_ms during_ms
status_ok=true
curl -sf -o /dev/null -X POST "http://127.0.0.1:$agent_port/v1/connect" -d '{}' || status_ok=false
for _ in 1 2 3 4 5; do
  $status_ok || break
  idle_ms+=("$(status_ms)")
  curl -sf -o /dev/null -X POST -H 'Content-Type: application/json' --data-binary @"$body" \
    "http://127.0.0.1:$agent_port/v1/print" &
  printing=$!
  sleep 0.3
  during_ms+=("$(status_ms)")
  wait "$printing" || status_ok=false
done
rm -f "$body"
memory_ratio=$(ratio_of "$rss_after" "$rss_before")
bench_row "print agent memory after the status rounds" "$rss_after kB RSS" "$rss_before kB after the warm-up" \
  "$memory_ratio" "≤ ${memory_goal}x" "$(at_most "$memory_ratio" "$memory_goal")"
status_figure="print agent GET /v1/status during a $print_bytes-byte print"
if $status_ok && ((${#during_ms[@]} > 0)); then
  m_during=$(median "${during_ms[@]}") m_idle=$(median "${idle_ms[@]}")
  printf '  status during a print %s ms (%s), idle %s ms (%s)\n' "$m_during" "$(spread "${during_ms[@]}")" \
    "$m_idle" "$(spread "${idle_ms[@]}")"
  bench_row "$status_figure" "$m_during ms (median of ${#during_ms[@]})" "$m_idle ms idle status, same run" \
    "$(ratio_of "$m_during" "$m_idle")" "≤ $status_goal_ms ms" "$(at_most "$m_during" "$status_goal_ms")" "${#during_ms[@]}"
else
  bench_row "$status_figure" "not measured: the connect or a print failed" "idle status" 0 "≤ $status_goal_ms ms" false
  clean=false
fi
$clean
