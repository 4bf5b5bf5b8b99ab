# shellcheck shell=bash
# Shared by scripts/bench-agent.sh and scripts/load-agent.sh (sourced, not run): starting the
# harness's servers once, one wrk round against a running server, medians, the machine's load
# and the bench-row lines.

# start_harness <harness> <mode>: starts `<harness> <mode> 0` in the background; sets
# started_port and started_pid, or returns 1 when it prints no port within 5 s.
start_harness() {
  local out
  out=$(mktemp)
  harness_outputs+=("$out")
  "$1" "$2" 0 >"$out" 2>&1 &
  started_pid=$!
  harness_pids+=("$started_pid")
  started_port=
  for _ in $(seq 100); do grep -q '^port ' "$out" && break; sleep 0.05; done
  started_port=$(sed -n 's/^port //p' "$out")
  [[ -n $started_port ]]
}

stop_harnesses() {
  local pid
  for pid in "${harness_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${harness_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -f "${harness_outputs[@]}"
}
harness_pids=()
harness_outputs=()

# wrk latency text (812.00us, 1.20ms, 1.01s) to microseconds.
to_us() {
  awk -v v="$1" 'BEGIN { n = v + 0; m = 1; if (v ~ /us$/) m = 1; else if (v ~ /ms$/) m = 1000; else if (v ~ /s$/) m = 1000000; printf "%.1f", n * m }'
}

# The figures of a wrk report (text in $1): "p50_us p99_us requests_per_s failed requests";
# failed counts socket errors and answers other than 2xx.
wrk_figures() {
  local p50 p99 rps failed requests
  p50=$(awk '$1 == "50%" { print $2 }' <<<"$1")
  p99=$(awk '$1 == "99%" { print $2 }' <<<"$1")
  rps=$(awk '$1 == "Requests/sec:" { print $2 }' <<<"$1")
  requests=$(awk '/requests in/ { print $1 }' <<<"$1")
  failed=$(awk '/Socket errors|Non-2xx/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+,?$/) s += $i } END { print s + 0 }' <<<"$1")
  echo "$(to_us "$p50") $(to_us "$p99") ${rps:-0} ${failed:-0} ${requests:-0}"
}

# One round against a running server: wrk_round <url> <seconds> <connections> [lua script];
# prints the report's figures as wrk_figures does. Two client threads, one for one connection
# (wrk needs a connection per thread).
wrk_round() {
  local script=() threads=2
  [[ -n ${4:-} ]] && script=(-s "$4")
  (($3 < 2)) && threads=1
  wrk_figures "$(wrk -t"$threads" -c"$3" -d"$2s" --timeout 5s --latency "${script[@]}" "$1")"
}

# Median of the numbers given as arguments.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Smallest and largest of the numbers given, as "min–max".
spread() {
  printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%g–%g", lo, hi }'
}

ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
at_most() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "true" : "false" }'; }
load_now() { cut -d' ' -f1-3 /proc/loadavg; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# bench_row <figure> <value> <reference> <ratio> <goal> <met> [n]; the load average is added.
bench_row() {
  printf 'bench-row {"figure":"%s","value":"%s","reference":"%s","ratio":%s,"goal":"%s","met":%s,"n":%s,"load":"%s"}\n' \
    "$1" "$2" "$3" "$4" "$5" "$6" "${7:-null}" "$(cut -d' ' -f1 /proc/loadavg)"
}
