#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers in build-fuzz/ and runs each for
# a bounded time on a copy of its seed corpus: the agent's body readers and request-head
# reading, and the URL parser.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build-fuzz
cxx=${CXX_FUZZ:-clang++}
targets=(print_bodies agent_head url)
sources_print_bodies=(src/printing/agent/print_bodies.cpp tests/fuzz/print_bodies_fuzz.cpp)
sources_agent_head=(src/printing/agent/request_head.cpp tests/fuzz/agent_head_fuzz.cpp)
sources_url=(src/lib/url/url.cpp tests/fuzz/url_fuzz.cpp)

mkdir -p "$build"
for target in "${targets[@]}"; do
  sources_var="sources_${target}[@]"
  "$cxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc "${!sources_var}" -o "$build/${target}_fuzz" &
done
built=0
for pid in $(jobs -p); do wait "$pid" || built=1; done
((built == 0)) || { echo "fuzz: a target did not build"; exit 1; }

# The targets share nothing, so they run side by side.
run_target() {
  local target=$1 work="$build/corpus/$1" artifacts="$build/artifacts/$1/" log="$build/$1.log" dict=()
  mkdir -p "$work" "$artifacts"
  [[ -f tests/fuzz/$target.dict ]] && dict=(-dict="tests/fuzz/$target.dict")
  # New inputs go to the working copy; the seed corpus in the tree stays as it is.
  "$build/${target}_fuzz" "$work" "tests/fuzz/corpus/$target" "${dict[@]}" -max_total_time="$seconds" \
    -max_len=4096 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 >"$log" 2>&1
}
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/$target.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    units=$(find "$build/corpus/$target" -type f | wc -l)
    echo "fuzz $target: ${runs:-?} runs in ${seconds}s, working corpus $units inputs, no crash"
  else
    status=1
    echo "fuzz $target: CRASH (see $log; inputs in $build/artifacts/$target/)"
    grep -m5 -E 'ERROR|SUMMARY|deadly signal|Test unit written' "$log" || true
  fi
done
exit $status
