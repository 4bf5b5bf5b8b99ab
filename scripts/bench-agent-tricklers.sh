#!/usr/bin/env bash
# Whole status requests to the print agent beside 1,000 local clients trickling a byte a second
# (bench/agent_tricklers.py): goal, every one answered within 1 s.
#   scripts/bench-agent-tricklers.sh [tricklers, default 1000] [rounds, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
harness=$(bench/build-harness.sh | tail -1)
python3 bench/agent_tricklers.py "$harness" "${1:-1000}" "${2:-5}"
