#!/usr/bin/env bash
# Sets up the machine, builds the application, starts the local stand-in services with the
# seeded demo shop and opens the window. Everything it started ends with it: when the window
# closes, on Ctrl-C, and when the script itself is stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

# The services print this line once all of them listen (local-services/src/main.ts).
readonly SERVICES_READY_LINE=LUMARO_SERVICES_READY
readonly SERVICES_READY_SECONDS=90
readonly SERVICES_STOP_SECONDS=5

fail() {
  echo "run.sh: $*" >&2
  exit 1
}

# Found out now, not after minutes of building.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  fail "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)"
fi

scripts/setup.sh
scripts/build.sh build -DLUMARO_BUILD_TESTS=OFF -DLUMARO_TEST_BUILD=OFF

services_group=
services_log=
window_pid=

# A member of the services' group that has not ended (zombies waiting to be reaped do not count).
services_running() {
  local stat fields state group
  for stat in /proc/[0-9]*/stat; do
    read -r fields 2>/dev/null <"$stat" || continue
    read -r state _ group _ <<<"${fields##*) }"
    [[ $group == "$services_group" && $state != Z ]] && return 0
  done
  return 1
}

cleanup() {
  trap - EXIT INT TERM HUP
  if [[ -n "$window_pid" ]]; then
    kill -TERM "$window_pid" 2>/dev/null || true
    wait "$window_pid" 2>/dev/null || true
  fi
  # npm, its shell, tsx and node: the whole group, since npm does not pass every signal on.
  if [[ -n "$services_group" ]]; then
    kill -TERM -- "-$services_group" 2>/dev/null || true
    for _ in $(seq 1 $((SERVICES_STOP_SECONDS * 10))); do
      services_running || break
      sleep 0.1
    done
    kill -KILL -- "-$services_group" 2>/dev/null || true
    wait "$services_group" 2>/dev/null || true
  fi
  [[ -n "$services_log" ]] && rm -f "$services_log"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if [[ -f local-services/src/main.ts ]]; then
  services_log=$(mktemp)
  # setsid: the services get a process group (and session) of their own, led by this child, so
  # they can be ended as one and a Ctrl-C in the terminal reaches only this script.
  setsid bash -c 'npm start -w local-services --silent -- --seed-demo 2>&1 | tee "$1"' _ "$services_log" </dev/null &
  services_group=$!
  # Ready is the services' own line: whatever else may answer on their ports does not count.
  for _ in $(seq 1 $((SERVICES_READY_SECONDS * 10))); do
    grep -qx "$SERVICES_READY_LINE" "$services_log" && break
    kill -0 "$services_group" 2>/dev/null || fail "the local services ended before they were ready (a port in use?)"
    sleep 0.1
  done
  grep -qx "$SERVICES_READY_LINE" "$services_log" || fail "the local services were not ready within ${SERVICES_READY_SECONDS} s"
fi
if [[ -x scripts/install-desktop-entry.sh ]]; then
  scripts/install-desktop-entry.sh "$(pwd)/build/lumaro"
fi

# The stand-ins are on this machine: navigator.onLine must not follow GLib's network monitor, which says
# offline when the machine has no default route (going offline is tried by stopping the services).
# In the background, so a signal to this script is handled at once, not when the window closes.
GIO_USE_NETWORK_MONITOR=base ./build/lumaro &
window_pid=$!
status=0
wait "$window_pid" || status=$?
window_pid=
exit "$status"
