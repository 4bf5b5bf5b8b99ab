#!/usr/bin/env bash
# Latency and throughput of the print agent's GET /v1/status beside a bare Boost.Beast server
# with the agent's connection settings (its threads, one request per connection) answering
# fixed JSON, as ratios (goal: within 1.5x), and the agent's memory before and after the rounds.
# Both servers start once; wrk rounds alternate agent, bare, agent, bare ..., and each side's
# median over the rounds is compared, so a change in the machine's load meets both sides alike.
# The agent runs in front of the real printer worker on a pseudo-terminal printer.
#   scripts/bench-agent.sh [rounds, default 7] [seconds per round, default 3] [connections, default 8]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
seconds=${2:-3}
connections=${3:-8}
goal=1.5
memory_goal=1.1
figure="print agent GET /v1/status, $connections connections"

# shellcheck source=bench/agent_bench.sh
source bench/agent_bench.sh
trap stop_harnesses EXIT

not_measured() {  # why
  for what in p50 p99 throughput; do
    bench_row "$figure: $what" "not measured: $1" "bare Beast server" 0 "≤ ${goal}x" false
  done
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
  for side in agent bare; do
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
row() {  # what agent bare ratio unit
  local met
  met=$(at_most "$4" "$goal")
  $clean || met=false
  bench_row "$figure: $1" "$2 $5$note" "bare Beast server $3 $5" "$4" "≤ ${goal}x" "$met"
}
row p50 "$m_a50" "$m_b50" "$(ratio_of "$m_a50" "$m_b50")" µs
row p99 "$m_a99" "$m_b99" "$(ratio_of "$m_a99" "$m_b99")" µs
row "throughput (times slower)" "$m_arps" "$m_brps" "$(ratio_of "$m_brps" "$m_arps")" req/s
memory_ratio=$(ratio_of "$rss_after" "$rss_before")
bench_row "print agent memory after the status rounds" "$rss_after kB RSS" "$rss_before kB after the warm-up" \
  "$memory_ratio" "≤ ${memory_goal}x" "$(at_most "$memory_ratio" "$memory_goal")"
$clean
