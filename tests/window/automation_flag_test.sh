#!/usr/bin/env bash
# The automation flag, as WebKitWebDriver starts a browser with it: a test build's executable
# answers the driver's session with its one window; a release build's opens its window as it
# does without the flag and never lets the driver in. Run it under run-headless.sh.
#   automation_flag_test.sh <executable> answered|ignored
set -uo pipefail
exe=$1
expect=$2
session_wait_s=20

work=$(mktemp -d)
driver_pid=
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill -KILL "$app_pid" 2>/dev/null
  if [[ -n "$driver_pid" ]]; then
    kill "$driver_pid" 2>/dev/null
    wait "$driver_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- driver and executable output:" >&2
  cat "$work/driver.log" >&2
  exit 1
}

command -v WebKitWebDriver >/dev/null || { echo "SKIPPED: WebKitWebDriver is not installed (webkit2gtk-driver)"; exit 77; }

# A port the driver could bind: it ends at once when the port is taken, so try another.
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 30000))
  driver="http://127.0.0.1:$port"
  WebKitWebDriver --port="$port" >"$work/driver.log" 2>&1 &
  driver_pid=$!
  for _ in $(seq 1 100); do
    curl -sf "$driver/status" >/dev/null && break
    kill -0 "$driver_pid" 2>/dev/null || break
    sleep 0.05
  done
  curl -sf "$driver/status" >/dev/null && break
  driver_pid=
done
[[ -n "$driver_pid" ]] || fail "the driver did not start"

capabilities=$(printf '{"capabilities":{"alwaysMatch":{"webkitgtk:browserOptions":{"binary":"%s","args":["--automation"]}}}}' "$exe")
curl -s --max-time "$session_wait_s" -X POST "$driver/session" -d "$capabilities" >"$work/session.json"
session=$(grep -o '"sessionId":"[^"]*"' "$work/session.json" | cut -d'"' -f4)

# The executable is the driver's child; its web process shows that the window loaded its page.
app_pid=$(pgrep -P "$driver_pid" | head -1)

case $expect in
  answered)
    [[ -n "$session" ]] || fail "no session: $(cat "$work/session.json")"
    grep -q '"browserName":"lumaro"' "$work/session.json" || fail "capabilities: $(cat "$work/session.json")"
    url=$(curl -s "$driver/session/$session/url")
    [[ $url == *'"lumaro-app://localhost/'* ]] || fail "the session's window shows $url"
    interface=$(curl -s -X POST "$driver/session/$session/execute/sync" \
      -d '{"script":"return typeof window.__LUMARO__","args":[]}')
    [[ $interface == '{"value":"object"}' ]] || fail "the script interface in the driven page: $interface"
    curl -s -X DELETE "$driver/session/$session" >/dev/null
    # Ending the session closes the window, which ends the process as closing it by hand does.
    for _ in $(seq 1 100); do
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.05
    done
  kill -0 "$app_pid" 2>/dev/null && fail "the executable still runs after the session ended"
    echo "automation flag: the test build answered the driver with its window"
    ;;
  ignored)
    [[ -z "$session" ]] || fail "a release executable let the driver in: $(cat "$work/session.json")"
    [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null || fail "the executable did not keep running"
    pgrep -P "$app_pid" -f WebKitWebProcess >/dev/null || fail "the window loaded no page"
    echo "automation flag: the release executable ran as usual and refused the driver"
    ;;
  *)
    fail "expected 'answered' or 'ignored', not '$expect'"
    ;;
esac
