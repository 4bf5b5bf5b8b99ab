#!/usr/bin/env bash
# scripts/run.sh against stand-ins of what it starts: the setup and build steps, npm starting the
# services (a child that npm does not end, as tsx and node are not), and the window. Everything it
# started must be gone when it ends: the window closed, Ctrl-C, the script stopped; services that
# end before their ready line (a port taken by another server) never get a window; without a
# display nothing is built. Without a session bus it starts a bus and a keyring for the run, which
# the window uses and which end with it.
#   run_script_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run_script="$here/../../scripts/run.sh"
work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  [[ -f "$work/pids" ]] && while read -r pid; do kill -KILL "$pid" 2>/dev/null; done <"$work/pids"
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL ($case_name): $*" >&2; failures=$((failures + 1)); }

repo="$work/repo"
mkdir -p "$repo/scripts" "$repo/build" "$repo/local-services/src" "$work/bin"
cp "$run_script" "$repo/scripts/run.sh"
touch "$repo/local-services/src/main.ts"
for step in setup build; do
  printf '#!/usr/bin/env bash\necho %s >>"$RUN_TEST_WORK/steps"\n' "$step" >"$repo/scripts/$step.sh"
done
# The window: closes by itself after a moment, or stays until it is ended.
cat >"$repo/build/lumaro" <<'WINDOW'
#!/usr/bin/env bash
echo $$ >>"$RUN_TEST_WORK/pids"
echo $$ >"$RUN_TEST_WORK/window"
echo "$DBUS_SESSION_BUS_ADDRESS" >"$RUN_TEST_WORK/bus"
gdbus call --session --timeout 2 --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
  --method org.freedesktop.Secret.Service.ReadAlias default >"$RUN_TEST_WORK/secrets" 2>&1
[[ $FAKE_WINDOW == closes ]] && { sleep 0.5; exit 0; }
exec sleep 300
WINDOW
# npm start of the services: a service process it leaves behind when it is ended alone.
cat >"$work/bin/npm" <<'NPM'
#!/usr/bin/env bash
echo $$ >>"$RUN_TEST_WORK/pids"
if [[ $FAKE_SERVICES == port-taken ]]; then
  echo "listen EADDRINUSE: address already in use 127.0.0.1:4322"
  exit 1
fi
sleep 300 &
echo $! >>"$RUN_TEST_WORK/pids"
echo "API:            http://localhost:4322"
echo LUMARO_SERVICES_READY
wait
NPM
chmod +x "$repo/scripts/"*.sh "$repo/build/lumaro" "$work/bin/npm"

alive() {
  local pid=$1 state
  state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || return 1
  [[ $state != Z ]]
}

# Every process the stand-ins started is gone (orphans may take a moment to be reaped).
expect_nothing_left() {
  [[ -f "$work/pids" ]] || return 0
  local pid left
  for _ in $(seq 1 40); do
    left=()
    while read -r pid; do alive "$pid" && left+=("$pid"); done <"$work/pids"
    ((${#left[@]} == 0)) && return 0
    sleep 0.05
  done
  fail "still running: $(for pid in "${left[@]}"; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo -n '; '; done)"
}

start_run() {
  rm -f "$work/pids" "$work/window" "$work/steps" "$work/out"
  # A job of its own process group, as in a terminal, where Ctrl-C goes to that group. Job control
  # also keeps Ctrl-C working in it: a plain background job would start with SIGINT ignored.
  set -m
  env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work" PATH="$work/bin:$PATH" RUN_TEST_WORK="$work" DISPLAY=:99 FAKE_WINDOW="$1" FAKE_SERVICES="$2" \
    bash "$repo/scripts/run.sh" >"$work/out" 2>&1 </dev/null &
  run_pid=$!
  set +m
  started+=("$run_pid")
}

# Generous limits: a loaded machine (the whole test suite at once) may take seconds to start the
# bus and the keyring; a wait ends as soon as what it waits for happens.
wait_for_window() {
  for _ in $(seq 1 600); do
    [[ -s "$work/window" ]] && return 0
    sleep 0.05
  done
  fail "the window did not open: $(cat "$work/out")"
  # Ended here so that the case's wait for the run does not hang on a window that never came.
  kill -KILL -- "-$run_pid" 2>/dev/null
  return 1
}

finish_run() {
  local code
  for _ in $(seq 1 600); do
    alive "$run_pid" || break
    sleep 0.05
  done
  alive "$run_pid" && kill -KILL -- "-$run_pid" 2>/dev/null
  wait "$run_pid"
  code=$?
  [[ $code == "$1" ]] || fail "exit code $code, expected $1: $(cat "$work/out")"
}

case_name="the window is closed"
start_run closes ready
finish_run 0
[[ $(tr '\n' ' ' <"$work/steps") == "setup build " ]] || fail "steps: $(cat "$work/steps")"
grep -q 'API:' "$work/out" || fail "the services' output is not shown"
expect_nothing_left

case_name="no session bus: a bus and a keyring of this run"
start_run closes ready
finish_run 0
grep -q /collection/ "$work/secrets" || fail "the window found no unlocked keyring: $(cat "$work/secrets")"
grep -q 'started a keyring for this run' "$work/out" || fail "not told: $(cat "$work/out")"
gdbus call --address "$(cat "$work/bus")" --timeout 2 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetId >/dev/null 2>&1 && fail "the private bus outlived the run"

case_name="Ctrl-C in the terminal"
start_run stays ready
wait_for_window && kill -INT -- "-$run_pid"
finish_run 130
expect_nothing_left

case_name="the script is stopped"
start_run stays ready
wait_for_window && kill -TERM "$run_pid"
finish_run 143
expect_nothing_left

case_name="the services end before their ready line"
start_run stays port-taken
finish_run 1
[[ -e "$work/window" ]] && fail "the window opened"
grep -q 'the local services ended before they were ready' "$work/out" || fail "no reason given: $(cat "$work/out")"
expect_nothing_left

case_name="no display"
rm -f "$work/steps"
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" RUN_TEST_WORK="$work" FAKE_WINDOW=closes FAKE_SERVICES=ready \
  bash "$repo/scripts/run.sh" >"$work/out" 2>&1 </dev/null
code=$?
[[ $code == 1 ]] || fail "exit code $code"
grep -q 'no display' "$work/out" || fail "no reason given: $(cat "$work/out")"
[[ -e "$work/steps" ]] && fail "it set up or built first: $(cat "$work/steps")"

((failures == 0)) && echo "run.sh: all cases passed"
exit $((failures > 0))
