#!/usr/bin/env bash
# Runs a pair of window test cases one process after the other, on the same XDG folders and
# session bus (run it under run-headless.sh): AcrossRuns*First.<case>, then AcrossRuns*Second.<case>
# (the fixtures of a pair may have a word between, e.g. AcrossRunsWithApiFirst).
# With --keyring, a Secret Service (gnome-keyring) runs on the bus first, its login collection
# unlocked with a password given on standard input. Exit code 77: skipped, with the reason.
#   across_runs.sh [--keyring] <test executable> <case>
set -uo pipefail

keyring=
if [[ ${1-} == --keyring ]]; then keyring=1; shift; fi
exe=$1
case_name=$2

skip_code=77
keyring_pid=
cleanup() {
  if [[ -n "$keyring_pid" ]]; then
    kill "$keyring_pid" 2>/dev/null
    wait "$keyring_pid" 2>/dev/null
  fi
}
trap cleanup EXIT
skip() { echo "SKIPPED: $*"; exit $skip_code; }

has_owner() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

if [[ -n "$keyring" ]]; then
  command -v gnome-keyring-daemon >/dev/null || skip "gnome-keyring-daemon is not installed"
  command -v gdbus >/dev/null || skip "gdbus is not installed"
  has_owner org.freedesktop.secrets && skip "another Secret Service already runs on this bus"
  # An empty password would make the keyring ask for one on screen.
  printf 'window-test-password' |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$XDG_RUNTIME_DIR/keyring.out" 2>&1 &
  keyring_pid=$!
  for _ in $(seq 1 200); do
    has_owner org.freedesktop.secrets && break
    kill -0 "$keyring_pid" 2>/dev/null || break
    sleep 0.025
  done
  has_owner org.freedesktop.secrets || skip "the keyring did not start: $(tr '\n' ' ' <"$XDG_RUNTIME_DIR/keyring.out")"
  # The daemon answers before it has set up the login collection that stores go to.
  for _ in $(seq 1 200); do
    collection=$(gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
      --method org.freedesktop.Secret.Service.ReadAlias default 2>&1)
    [[ $collection == *"/collection/"* ]] && break
    sleep 0.025
  done
  [[ $collection == *"/collection/"* ]] || skip "the keyring has no default collection: $collection"
fi

run_case() {
  local filter=$1 out
  out=$("$exe" --gtest_filter="$filter" 2>&1)
  local code=$?
  printf '%s\n' "$out"
  if grep -q '^\[  SKIPPED \]' <<<"$out"; then skip "$filter was skipped"; fi
  [[ $code == 0 ]] || { echo "FAIL: $filter exited with $code"; exit 1; }
  grep -q '^\[  PASSED  \] 1 test' <<<"$out" || { echo "FAIL: $filter did not run exactly one test"; exit 1; }
}

run_case "AcrossRuns*First.$case_name"
run_case "AcrossRuns*Second.$case_name"
